/* string_map.h: StringMap, the runtime's hash table from names to values. Keys are compared by
** the runtime name comparison (upper_map.h: letter case ignored), 256 buckets, entries also kept
** in insertion order for the iterator. There is no removal. */
#pragma once
#include <cstdint>
#include <string_view>

#include "library/strings/strings.h"

namespace velt {

/* A value: wide enough for a pointer. */
using StringMapValue = uintptr_t;

struct StringMapEntry {
  StringMapEntry* next;         // in the bucket
  StringMapEntry* nextInOrder;  // in insertion order
  int32_t hash;
  string key;
  StringMapValue value;
};

inline constexpr int32_t kStringMapBuckets = 256;

struct StringMap {
  StringMapEntry* buckets[kStringMapBuckets];
  StringMapEntry* first;
  StringMapEntry* last;
};

struct StringMapIterator {
  StringMap* map;
  bool started;
  StringMapEntry* current;
};

/* h = b XOR (h << 2) over the key's bytes, each folded through upperMap and taken as a signed
** 8-bit value, in 32-bit arithmetic. Keys equal by the name comparison get the same hash, because
** that comparison folds each byte through upperMap too. The bucket is h AND 255. */
int32_t hashString(std::string_view key);

/* A map with every bucket empty, owned by the caller. */
StringMap* newStringMap();
/* An entry with an equal key gets the new value; otherwise a new entry goes to the head of its
** bucket and the end of the insertion order. */
void addStringMapEntry(StringMap* map, std::string_view key, StringMapValue value);
/* The value of the entry with an equal key, or 0. */
StringMapValue getStringMapEntry(const StringMap* map, std::string_view key);
/* Frees the map and its entries, not what their values may point to; null does nothing. */
void disposeStringMap(StringMap* map);

/* Visits the entries in insertion order: each smIteratorNext moves to the next entry (the first
** one to the map's first) and tells whether there was one; smIteratorValue is the current
** entry's value, 0 before the first step and after the last. */
StringMapIterator* getStringMapIterator(StringMap* map);
bool smIteratorNext(StringMapIterator* it);
StringMapValue smIteratorValue(const StringMapIterator* it);
void smDisposeIterator(StringMapIterator* it);

} // namespace velt
