// Sound files built in memory for the tests: WAV and AIFF chunks in either byte order.
#pragma once
#include <cstdint>
#include <string>

namespace sound_files {

inline std::string le(uint64_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char(v >> (8 * i));
  return s;
}
inline std::string be(uint64_t v, int n) {
  std::string s;
  for (int i = n - 1; i >= 0; --i) s += char(v >> (8 * i));
  return s;
}
/* A chunk: code, size, body and the pad byte an odd size needs. */
inline std::string chunk(const std::string& id, const std::string& body, bool big) {
  std::string s = id + (big ? be(body.size(), 4) : le(body.size(), 4)) + body;
  if (body.size() & 1) s += '\0';
  return s;
}

inline std::string fmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t bits) {
  return le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * blockAlign, 4) + le(blockAlign, 2) + le(bits, 2);
}
inline std::string wave(const std::string& chunks) { return "RIFF" + le(4 + chunks.size(), 4) + "WAVE" + chunks; }
inline std::string wave(const std::string& fmt, const std::string& data) {
  return wave(chunk("fmt ", fmt, false) + chunk("data", data, false));
}
/* A 16-bit WAV of frames whose every sample is value. */
inline std::string wave16(uint16_t channels, uint32_t rate, uint32_t frames, int16_t value = 0) {
  std::string data;
  for (uint32_t i = 0; i < frames * channels; ++i) data += le(uint16_t(value), 2);
  return wave(fmtBody(1, channels, rate, uint16_t(2 * channels), 16), data);
}

/* An 80-bit extended number holding a whole rate. */
inline std::string extended(uint32_t rate) {
  int top = 31;
  while (!(rate >> top)) --top;
  return be(16383 + top, 2) + be(uint32_t(rate << (31 - top)), 4) + be(0, 4);
}
inline std::string commBody(uint16_t channels, uint32_t frames, uint16_t bits, const std::string& rate) {
  return be(channels, 2) + be(frames, 4) + be(bits, 2) + rate;
}
inline std::string ssnd(const std::string& data, uint32_t offset = 0) {
  return chunk("SSND", be(offset, 4) + be(0, 4) + std::string(offset, 'x') + data, true);
}
inline std::string aiff(const std::string& form, const std::string& chunks) {
  return "FORM" + be(4 + chunks.size(), 4) + form + chunks;
}

} // namespace sound_files
