/* settings.cpp: reading and writing the settings stream: look flag, a reserved word, language,
** file types, compiled constants, the multiple-document flag and its caption, in that order.
** 32-bit integers are big-endian; counts and texts use the encoded forms. */
#include "loader/settings.h"

#include "abi/payload_format.h"
#include "library/encoded.h"
#include "loader/payload.h"

namespace velt {

namespace {

std::string damaged(const std::string& what) { return loadFailure("its settings are damaged: " + what); }

} // namespace

// Fields are collected in a local Settings and moved to out only after the last check, so on
// failure out keeps its earlier value. Reads are tested in groups through in.ok(), which relies on
// the reader remembering a failure until the next test.
bool readSettings(const uint8_t* stream, uint32_t length, Settings& out, std::string& error) {
  ByteReader in(stream, length);
  Settings s;
  uint8_t flag = 0;
  uint32_t reserved = 0, language = 0;
  in.readByte(flag);
  s.threed = flag != 0;
  // Read only to step over its four bytes; the value is dropped.
  in.readBigEndian32(reserved);
  in.readBigEndian32(language);
  s.language = int32_t(language);

  int32_t count = 0;
  in.readEncodedInt(count);
  /* every entry takes at least four bytes, so a larger count cannot be genuine */
  if (!in.ok() || count < 0 || uint32_t(count) > in.remaining() / 4) {
    error = damaged("the file-type table is cut off or has an impossible count");
    return false;
  }
  // The check above bounds this loop by the stream's length: with 40 bytes left, a count of 10
  // passes and 11 is refused.
  for (int32_t i = 0; i < count; ++i) {
    FileTypeEntry e;
    in.readEncodedString(e.name);
    in.readEncodedString(e.creator);
    in.readEncodedString(e.macType);
    in.readEncodedString(e.extensions);
    s.fileTypes.push_back(std::move(e));
  }

  // count now holds the number of constants; the test below covers the file-type entries as well
  // as this read.
  in.readEncodedInt(count);
  if (!in.ok()) {
    error = damaged("it ends inside the file-type table");
    return false;
  }
  if (count > payload::kMaxCompiledConstants) {
    error = loadFailure("its settings announce " + std::to_string(count) +
                        " compiled constants, more than the 12 the runtime holds");
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    std::string text;
    in.readEncodedString(text);
    s.constants.push_back(std::move(text));
  }
  in.readByte(flag);
  s.mdi = flag != 0;
  in.readEncodedString(s.mdiCaption);
  // Also catches a stream that ended among the constants or at the flag.
  if (!in.ok()) {
    error = damaged("it ends before the caption of the multiple-document window");
    return false;
  }
  out = std::move(s);
  return true;
}

std::string writeSettings(const Settings& s) {
  std::string out;
  // Emits the high byte first: 0x01020304 becomes 01 02 03 04, matching readBigEndian32.
  auto put32 = [&out](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(v >> shift));
  };
  out.push_back(char(s.threed ? 1 : 0));
  // Keeps the reserved word's place, so language stays at byte offset 5.
  put32(0);
  put32(uint32_t(s.language));
  writeEncodedInt(out, int32_t(s.fileTypes.size()));
  for (const FileTypeEntry& e : s.fileTypes) {
    writeEncodedString(out, e.name);
    writeEncodedString(out, e.creator);
    writeEncodedString(out, e.macType);
    writeEncodedString(out, e.extensions);
  }
  writeEncodedInt(out, int32_t(s.constants.size()));
  for (const std::string& c : s.constants) writeEncodedString(out, c);
  out.push_back(char(s.mdi ? 1 : 0));
  writeEncodedString(out, s.mdiCaption);
  return out;
}

// The pointer may refer into settings, so it is valid only while mdiCaption is alive and
// unchanged. An empty caption is returned as it is when mdi is set.
const char* messageCaption(const Settings& settings) {
  return settings.mdi ? settings.mdiCaption.c_str() : "Message";
}

// With three constants, index 2 gives the last, while 3 and -1 give an empty view. The view refers
// to the stored string and does not own it.
std::string_view compiledConstant(const Settings& settings, int32_t index) {
  if (index < 0 || size_t(index) >= settings.constants.size()) return {};
  return settings.constants[size_t(index)];
}

} // namespace velt
