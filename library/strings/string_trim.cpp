/* string_trim.cpp: runTrim, runLTrim and runRTrim (see string_functions.h). On a single-byte
** system white space is a byte whose charTypeTable bit is set (the host's space or blank); on a
** DBCS system it is a character (1 or 2 bytes) the host types as space. A result that is all of the
** text shares its storage. */
#include <cstdint>

#include "library/strings/dbcs.h"
#include "library/strings/string_functions.h"
#include "library/strings/strings.h"
#include "platform/charset.h"

namespace {

/* The kept bytes [begin, end) of a text, 0-based. */
struct Span {
  uint32_t begin;
  uint32_t end;
};

/* Size of the character at offset at when it is white space, else 0. A lead byte in the last place
** is not white space: it starts a character the text does not hold. */
uint32_t whiteSpaceAt(const velt::CharTables& t, std::string_view text, uint32_t at) {
  if (!t.hasDBCS) return t.charTypeTable[uint8_t(text[at])] & 1;
  uint32_t size = velt::charStep(t, text, at);
  if (at + size > text.size()) return 0;
  return velt::hostCharType(text.data() + at, size) & velt::kCharSpace ? size : 0;
}

uint32_t firstKept(const velt::CharTables& t, std::string_view text) {
  uint32_t at = 0;
  while (at < text.size())
    if (uint32_t size = whiteSpaceAt(t, text, at)) at += size;
    else break;
  return at;
}

/* The end of the last character that is not white space, at or after offset from. */
uint32_t lastKeptEnd(const velt::CharTables& t, std::string_view text, uint32_t from) {
  if (!t.hasDBCS) {
    uint32_t end = uint32_t(text.size());
    while (end > from && (t.charTypeTable[uint8_t(text[end - 1])] & 1)) --end;
    return end;
  }
  uint32_t end = from;  // characters are walked from the front: only there do they start for sure
  for (uint32_t at = from; at < text.size();) {
    uint32_t white = whiteSpaceAt(t, text, at);
    uint32_t size = white ? white : velt::charStep(t, text, at);
    at += size;
    if (!white) end = at < text.size() ? at : uint32_t(text.size());
  }
  return end;
}

stringStorage* kept(stringStorage* base, Span span) {
  return velt::mid(velt::string(base), int32_t(span.begin), int32_t(span.end - span.begin)).ExtractStringStorage();
}

} // namespace

extern "C" {

stringStorage* runLTrim(stringStorage* base) {
  const velt::CharTables& t = velt::charTables();
  std::string_view text = velt::textOf(base);
  return kept(base, {firstKept(t, text), uint32_t(text.size())});
}

stringStorage* runRTrim(stringStorage* base) {
  const velt::CharTables& t = velt::charTables();
  std::string_view text = velt::textOf(base);
  return kept(base, {0, lastKeptEnd(t, text, 0)});
}

stringStorage* runTrim(stringStorage* base) {
  const velt::CharTables& t = velt::charTables();
  std::string_view text = velt::textOf(base);
  uint32_t begin = firstKept(t, text);
  return kept(base, {begin, lastKeptEnd(t, text, begin)});
}

} // extern "C"
