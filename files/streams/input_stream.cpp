/* input_stream.cpp: InputStream (see input_stream.h). */
#include "files/streams/input_stream.h"

namespace velt {

// A short read returns false, but the bytes that did arrive may already be in data and the
// position past them.
bool InputStream::ReadData(void* data, uint32_t count) {
  uint32_t got = 0;
  return mechanism->ReadData(data, count, &got) && got == count;
}

bool InputStream::ReadEncodedInt(int32_t& value) { return mechanism->ReadEncodedInt(value); }

bool InputStream::ReadEncodedString(std::string& text) {
  text.clear();
  int32_t length = 0;
  if (!ReadEncodedInt(length)) return false;
  if (length <= 0) return true;
  // A refusal leaves text empty, with the encoded length already consumed.
  if (mechanism->Remaining() < length) return false;
  text.resize(size_t(length));
  return ReadData(text.data(), uint32_t(length));
}

} // namespace velt
