/* string_map.cpp: the string map (see string_map.h). Lookups compare the stored hash before the
** key; entries, maps and iterators are records of the small-block allocator, freed with
** disposeStringMap and smDisposeIterator. */
#include "library/string_map.h"

#include <new>

#include "library/allocator.h"
#include "library/strings/upper_map.h"

namespace velt {

namespace {

template <class T, class... Args>
T* newRecord(Args&&... args) {
  // The braces zero every field given no argument, so newStringMap starts with null buckets, first
  // and last.
  return new (doOSalloclen(sizeof(T))) T{static_cast<Args&&>(args)...};
}

template <class T>
void deleteRecord(T* record) {
  record->~T();
  // The size must equal the one newRecord asked for, so T has to be the record's exact type.
  doOSfreelen(record, sizeof(T));
}

std::string_view textOf(const string& s) { return {s.CString(), size_t(s.Length())}; }

StringMapEntry* findEntry(const StringMap* map, std::string_view key, int32_t hash) {
  // The mask gives 0 to 255 even for a negative hash.
  for (StringMapEntry* e = map->buckets[hash & 0xFF]; e; e = e->next)
    if (e->hash == hash && namesEqual(textOf(e->key), key)) return e;
  return nullptr;
}

} // namespace

int32_t hashString(std::string_view key) {
  uint32_t h = 0;
  // The unsigned shift drops high bits without signed overflow. If upperMap yields 0x41 then 0x42,
  // h becomes 0x41, then 0x42 ^ 0x104 = 0x146, which is bucket 0x46.
  for (unsigned char c : key) h = uint32_t(int32_t(int8_t(upperMap[c]))) ^ (h << 2);
  return int32_t(h);
}

StringMap* newStringMap() { return newRecord<StringMap>(); }

void addStringMapEntry(StringMap* map, std::string_view key, StringMapValue value) {
  int32_t hash = hashString(key);
  if (StringMapEntry* e = findEntry(map, key, hash)) {
    e->value = value;
    return;
  }
  auto* e = newRecord<StringMapEntry>(map->buckets[hash & 0xFF], nullptr, hash, string(), value);
  e->key.ConstructFromBuffer(key.data(), int32_t(key.size()));
  map->buckets[hash & 0xFF] = e;
  (map->last ? map->last->nextInOrder : map->first) = e;
  // Moved only after the old last was linked to e; last is null only while the map is empty.
  map->last = e;
}

StringMapValue getStringMapEntry(const StringMap* map, std::string_view key) {
  const StringMapEntry* e = findEntry(map, key, hashString(key));
  // A stored 0 and a missing key look the same to the caller.
  return e ? e->value : 0;
}

void disposeStringMap(StringMap* map) {
  if (!map) return;
  for (StringMapEntry* e = map->first; e;) {
    // Read before deleteRecord frees the record that holds the link.
    StringMapEntry* next = e->nextInOrder;
    deleteRecord(e);
    e = next;
  }
  deleteRecord(map);
}

StringMapIterator* getStringMapIterator(StringMap* map) { return newRecord<StringMapIterator>(map, false, nullptr); }

bool smIteratorNext(StringMapIterator* it) {
  if (!it->started) {
    // current is null both before the first step and after the end; started tells them apart, so
    // calls after the end keep returning false.
    it->started = true;
    it->current = it->map->first;
  } else if (it->current) {
    it->current = it->current->nextInOrder;
  }
  return it->current != nullptr;
}

StringMapValue smIteratorValue(const StringMapIterator* it) { return it->current ? it->current->value : 0; }

void smDisposeIterator(StringMapIterator* it) {
  if (it) deleteRecord(it);
}

} // namespace velt
