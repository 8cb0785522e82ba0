// Fuzz target: arbitrary bytes read through the streams. As text, line by line until EOF: the lines
// must be those a plain reading of the line rules gives (CR, LF and CR LF end a line, wherever the
// 1,024-byte refills fall). As encoded values: integers and strings until the data ends, a string
// never longer than the bytes that were left. As binary values: P-strings and counted reads, never
// more than is there. Nothing may be read outside the data.
#include <cstdlib>
#include <string>
#include <vector>

#include "files/file_classes.h"
#include "files/streams/input_stream.h"
#include "files/streams/memory_mechanisms.h"
#include "files/streams/streams.h"
#include "library/strings/string_routines.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

std::string take(stringStorage* s) {
  std::string text(velt::stringText(s), velt::stringLength(s));
  RuntimeUnlockString(s);
  return text;
}

velt::FilePtr* view(const uint8_t* data, size_t size) {
  auto* m = new velt::FilePtr;
  m->Open(data, int32_t(size));
  return m;
}

std::vector<std::string> expectedLines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    char c = char(data[i]);
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void readText(const uint8_t* data, size_t size) {
  auto* in = static_cast<TextInputStreamObject*>(newTextInputStream(view(data, size)));
  std::vector<std::string> lines;
  while (!TextInputStreamEOF(in, 0)) {
    check(lines.size() <= size);
    lines.push_back(take(TextInputStreamReadLine(in)));
  }
  check(lines == expectedLines(data, size));
  RuntimeUnlockObject(in);
}

void readEncoded(const uint8_t* data, size_t size) {
  velt::FilePtr m;
  m.Open(data, int32_t(size));
  velt::InputStream in(&m);
  for (;;) {
    int32_t value;
    std::string text;
    int64_t left = m.Remaining();
    if (!in.ReadEncodedInt(value)) break;
    if (!in.ReadEncodedString(text)) break;
    check(int64_t(text.size()) < left);
  }
}

void readBinary(const uint8_t* data, size_t size) {
  auto* in = static_cast<BinaryStreamObject*>(newBinaryStream(view(data, size)));
  in->m_littleEndian = size % 2;
  while (!BinaryStreamEOF(in, 0)) {
    int32_t before = BinaryStreamGetPosition(in, 0);
    check(take(BinaryStreamReadPString(in)).size() <= size);
    check(take(BinaryStreamRead(in, BinaryStreamReadShort(in))).size() <= size);
    BinaryStreamReadDouble(in);
    check(BinaryStreamGetPosition(in, 0) > before && BinaryStreamGetPosition(in, 0) <= int32_t(size));
  }
  RuntimeUnlockObject(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    CreateApplicationClass();
    CreateFileClasses();
    return true;
  }();
  (void)ready;
  readText(data, size);
  readEncoded(data, size);
  readBinary(data, size);
  return 0;
}
