/* memory_block.cpp: the "MemoryBlock" class: bytes the program reads and writes at byte offsets as
** integers, floats, addresses and texts. A block it allocated knows its size, and every access
** that would touch a byte outside it raises "OutOfBoundsException" instead; a block that wraps an
** address (PtrToMemoryBlock) has no known size and is not checked. */
#include <cstdlib>
#include <cstring>

#include "library/numbers/numbers.h"
#include "library/strings/string_storage.h"
#include "objects/exceptions/exceptions.h"
#include "objects/globals/globals.h"

namespace {

void VELT_CDECL MemoryBlockDestructor(ObjectBase* instance, ObjectDefinition*) {
  MemoryBlockObject* block = static_cast<MemoryBlockObject*>(instance);
  if (block->bDataOwned) std::free(block->data);
}

/* The address of count bytes at offset, after the bounds test of a block of known size. */
uint8_t* at(MemoryBlockObject* block, int32_t offset, int64_t count) {
  if (block->bDataOwned && (offset < 0 || int64_t(offset) + count > block->dataSize)) RaiseOutOfBoundsException();
  return block->data + offset;
}

template <class T>
T readValue(MemoryBlockObject* block, int32_t offset) {
  T value;
  std::memcpy(&value, at(block, offset, sizeof value), sizeof value);
  return value;
}

template <class T>
void writeValue(MemoryBlockObject* block, int32_t offset, T value) {
  std::memcpy(at(block, offset, sizeof value), &value, sizeof value);
}

MemoryBlockObject* newBlock(uint8_t* data, int32_t size, bool owned) {
  MemoryBlockObject* block = static_cast<MemoryBlockObject*>(CreateInstance(&memoryBlockClass));
  block->data = data;
  block->dataSize = size;
  block->bDataOwned = owned;
  return block;
}

} // namespace

void defineMemoryBlockClass() { memoryBlockClass.destructor = MemoryBlockDestructor; }

extern "C" {

/* Nil for a negative size or when the system has no memory to give. */
MemoryBlockObject* VELT_CDECL newMemoryBlock(int32_t size) {
  if (size < 0) return nullptr;
  uint8_t* data = static_cast<uint8_t*>(std::calloc(size_t(size) + 1, 1));
  return data ? newBlock(data, size, true) : nullptr;
}

MemoryBlockObject* VELT_CDECL PtrToMemoryBlock(uint32_t address) {
  return newBlock(reinterpret_cast<uint8_t*>(uintptr_t(address)), 0, false);
}

uint32_t VELT_CDECL memoryBlockGetPtr(MemoryBlockObject* block) { return uint32_t(uintptr_t(block->data)); }

int32_t VELT_CDECL memoryGetLong(MemoryBlockObject* block, int32_t offset) { return readValue<int32_t>(block, offset); }
void VELT_CDECL memorySetLong(MemoryBlockObject* block, int32_t offset, int32_t value) {
  writeValue<int32_t>(block, offset, value);
}

int32_t VELT_CDECL memoryGetShort(MemoryBlockObject* block, int32_t offset) { return readValue<int16_t>(block, offset); }
int32_t VELT_CDECL memoryGetUShort(MemoryBlockObject* block, int32_t offset) {
  return readValue<uint16_t>(block, offset);
}
void VELT_CDECL memorySetShort(MemoryBlockObject* block, int32_t offset, int32_t value) {
  writeValue<uint16_t>(block, offset, uint16_t(value));
}

int32_t VELT_CDECL memoryGetByte(MemoryBlockObject* block, int32_t offset) { return readValue<uint8_t>(block, offset); }
void VELT_CDECL memorySetByte(MemoryBlockObject* block, int32_t offset, int32_t value) {
  writeValue<uint8_t>(block, offset, uint8_t(value));
}

double VELT_CDECL memoryGetSingle(MemoryBlockObject* block, int32_t offset) { return readValue<float>(block, offset); }
void VELT_CDECL memorySetSingle(MemoryBlockObject* block, int32_t offset, double value) {
  writeValue<float>(block, offset, float(value));
}

/* A length byte, then that many characters. */
stringStorage* VELT_CDECL memoryGetPString(MemoryBlockObject* block, int32_t offset) {
  uint8_t length = *at(block, offset, 1);
  const char* text = reinterpret_cast<const char*>(at(block, offset, 1 + int64_t(length))) + 1;
  return velt::withoutExceptions([&] { return velt::ownedStorage({text, length}); });
}

/* At most 255 characters are stored. */
void VELT_CDECL memorySetPString(MemoryBlockObject* block, int32_t offset, stringStorage* value) {
  uint32_t length = velt::stringLength(value);
  if (length > 255) length = 255;
  uint8_t* place = at(block, offset, 1 + int64_t(length));
  place[0] = uint8_t(length);
  std::memcpy(place + 1, velt::stringText(value), length);
}

/* The characters up to the first zero; in a block of known size, up to its end when no zero
** comes first. */
stringStorage* VELT_CDECL memoryGetCString(MemoryBlockObject* block, int32_t offset) {
  const char* text = reinterpret_cast<const char*>(at(block, offset, 1));
  size_t length = block->bDataOwned ? strnlen(text, size_t(block->dataSize - offset)) : std::strlen(text);
  return velt::withoutExceptions([&] { return velt::ownedStorage({text, length}); });
}

void VELT_CDECL memorySetCString(MemoryBlockObject* block, int32_t offset, stringStorage* value) {
  uint32_t length = velt::stringLength(value);
  std::memcpy(at(block, offset, int64_t(length) + 1), velt::stringText(value), length + 1);
}

MemoryBlockObject* VELT_CDECL memoryGetPtr(MemoryBlockObject* block, int32_t offset) {
  uint32_t address = readValue<uint32_t>(block, offset);
  return address ? PtrToMemoryBlock(address) : nullptr;
}

void VELT_CDECL memorySetPtr(MemoryBlockObject* block, int32_t offset, MemoryBlockObject* value) {
  writeValue<uint32_t>(block, offset, value ? memoryBlockGetPtr(value) : 0);
}

} // extern "C"
