/* string_storage.h: the shared, reference-counted storage behind every string value.
** m_stringData holds a length byte (N, or 255 when N > 255), the N bytes and a zero; the length of
** the text is always actualLength. A null pointer, and a storage of length 0, are the empty string. */
#pragma once
#include <cstdint>

struct stringStorage {
  int32_t usageCount;
  uint8_t* m_stringData;
  int32_t allocLength;
  int32_t actualLength;
};
static_assert(sizeof(void*) != 4 || sizeof(stringStorage) == 16, "compiled code relies on this layout");

namespace velt {

/* The text bytes of a storage (never null) and their count; the empty string for null. */
inline const char* stringText(const stringStorage* s) {
  return s && s->actualLength > 0 ? reinterpret_cast<const char*>(s->m_stringData + 1) : "";
}
inline uint32_t stringLength(const stringStorage* s) {
  return s && s->actualLength > 0 ? uint32_t(s->actualLength) : 0;
}

} // namespace velt
