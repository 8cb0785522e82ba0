/* text_input_stream.cpp: "TextInputStream": lines read through a 1,024-byte buffer in the instance.
** A refill that brings no bytes (the end, or a failed read) ends the line being read, so neither a
** line nor a loop over "EOF" can wait for data that never comes. */
#include <string>

#include "files/streams/streams.h"
#include "library/numbers/numbers.h"

namespace {

/* Reads the next block into the buffer; buflen 0 when nothing came. */
void refill(TextInputStreamObject* s) {
  uint32_t got = 0;
  if (!s->mechanism->ReadData(s->buffer, kTextBufferSize, &got)) got = 0;
  s->bufpos = 0;
  s->buflen = int32_t(got);
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

} // namespace

extern "C" {

stringStorage* VELT_CDECL TextInputStreamReadLine(TextInputStreamObject* s) {
  if (!s->mechanism) return nullptr;
  return velt::withoutExceptions([&]() -> stringStorage* {
    std::string pieces;  // only a line that spans refills is assembled here
    int32_t start = s->bufpos;
    for (;;) {
      int32_t i = s->bufpos;
      while (i < s->buflen && !isLineEnd(s->buffer[i])) ++i;
      s->bufpos = i;
      if (i < s->buflen) break;
      pieces.append(s->buffer + start, size_t(i - start));
      if (s->mechanism->IsEOF()) return velt::ownedStorage(pieces);
      refill(s);
      start = 0;
      if (s->buflen == 0) return velt::ownedStorage(pieces);
    }
    std::string_view last(s->buffer + start, size_t(s->bufpos - start));
    char ending = s->buffer[s->bufpos++];
    stringStorage* line = pieces.empty() ? velt::ownedStorage(last) : velt::ownedStorage(pieces.append(last));
    if (ending == '\r') {
      if (s->bufpos >= s->buflen) refill(s);
      if (s->bufpos < s->buflen && s->buffer[s->bufpos] == '\n') ++s->bufpos;
    }
    return line;
  });
}

stringStorage* VELT_CDECL TextInputStreamReadAll(TextInputStreamObject* s) {
  if (!s->mechanism) return nullptr;
  return velt::withoutExceptions([&] {
    std::string all(s->buffer + s->bufpos, size_t(s->buflen - s->bufpos));
    s->bufpos = s->buflen = 0;
    char block[16384];
    uint32_t got = 0;
    while (s->mechanism->ReadData(block, sizeof block, &got) && got > 0) all.append(block, got);
    return velt::ownedStorage(all);
  });
}

bool VELT_CDECL TextInputStreamEOF(TextInputStreamObject* s, int32_t) {
  return s->mechanism && s->bufpos >= s->buflen && s->mechanism->IsEOF();
}

void VELT_CDECL TextInputStreamClose(TextInputStreamObject* s) {
  velt::RandomAccessMechanism* m = s->mechanism;
  s->mechanism = nullptr;
  if (m) m->Close();
  delete m;
}

} // extern "C"
