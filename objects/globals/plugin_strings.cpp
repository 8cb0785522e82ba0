/* plugin_strings.cpp: the string conversions plug-ins call: the address of a string's characters,
** zero-terminated or behind their length byte, valid while the caller holds the string; and the
** four-character code of a string. */
#include <cstring>

#include "library/strings/string_storage.h"
#include "objects/objects.h"

namespace {
/* The empty text in both forms: a zero length byte, then the terminating zero. */
const uint8_t kEmpty[2] = {0, 0};
} // namespace

extern "C" {

const uint8_t* VELT_CDECL StringToPString(stringStorage* s) {
  return s && s->actualLength > 0 ? s->m_stringData : kEmpty;
}

const char* VELT_CDECL StringToCString(stringStorage* s) {
  return reinterpret_cast<const char*>(StringToPString(s) + 1);
}

/* The first four bytes (fewer when shorter) in memory order in a zeroed value; "????" for the
** empty string. */
uint32_t VELT_CDECL StringToOSType(stringStorage* s) {
  uint32_t length = velt::stringLength(s);
  if (length == 0) return 0x3F3F3F3F;
  uint32_t code = 0;
  std::memcpy(&code, velt::stringText(s), length < 4 ? length : 4);
  return code;
}

} // extern "C"
