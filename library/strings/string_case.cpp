/* string_case.cpp: StringLCase, StringUCase and StringTitleCase (see string_functions.h). Each
** works on a fresh copy through the host's letter case, a character (1 or 2 bytes) at a time for
** title case, so a double-byte character is never split. */
#include <cstdint>

#include "library/strings/dbcs.h"
#include "library/strings/string_functions.h"
#include "library/strings/strings.h"
#include "platform/charset.h"

namespace {

/* A private copy of base (null for empty) and its bytes. */
velt::string copyOf(stringStorage* base) {
  velt::string s;
  s.ConstructFromBuffer(velt::stringText(base), int32_t(velt::stringLength(base)));
  return s;
}

char* bytesOf(velt::string& s) { return s.CString(); }

stringStorage* recased(stringStorage* base, void (*change)(char*, uint32_t)) {
  velt::string s = copyOf(base);
  change(bytesOf(s), uint32_t(s.Length()));
  return s.ExtractStringStorage();
}

} // namespace

extern "C" {

stringStorage* StringLCase(stringStorage* base) { return recased(base, velt::hostLowerBytes); }

stringStorage* StringUCase(stringStorage* base) { return recased(base, velt::hostUpperBytes); }

stringStorage* StringTitleCase(stringStorage* base) {
  const velt::CharTables& t = velt::charTables();
  velt::string s = copyOf(base);
  char* bytes = bytesOf(s);
  const uint32_t length = uint32_t(s.Length());
  bool newWord = true;
  for (uint32_t at = 0; at < length;) {
    const uint32_t size = t.dbcsTable[uint8_t(bytes[at])] ? 2 : 1;
    if (at + size > length) break;  // a lead byte in the last place: no character left
    const uint16_t type = velt::hostCharType(bytes + at, size);
    if (type & (velt::kCharSpace | velt::kCharBlank)) {
      newWord = true;
    } else if (newWord) {
      newWord = false;
      if (!(type & velt::kCharUpper)) velt::hostUpperBytes(bytes + at, size);
    } else if (type & velt::kCharUpper) {
      velt::hostLowerBytes(bytes + at, size);
    }
    at += size;
  }
  return s.ExtractStringStorage();
}

} // extern "C"
