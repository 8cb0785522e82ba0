/* memory_access_win32.cpp: the memory map as VirtualQuery reports it (see memory_access.h).
** A range may cross regions; it is accessible as far as consecutive regions allow the access. */
#include "platform/memory_access.h"

#include <windows.h>

namespace velt {

namespace {

constexpr DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
constexpr DWORD kReadable = kWritable | PAGE_READONLY | PAGE_EXECUTE_READ;

bool allows(const MEMORY_BASIC_INFORMATION& region, DWORD access) {
  return region.State == MEM_COMMIT && !(region.Protect & PAGE_GUARD) && (region.Protect & access);
}

size_t accessibleLength(uintptr_t address, size_t limit, DWORD allowed) {
  size_t length = 0;
  while (length < limit) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(reinterpret_cast<void*>(address + length), &region, sizeof region) != sizeof region ||
        !allows(region, allowed))
      break;
    uintptr_t regionEnd = uintptr_t(region.BaseAddress) + region.RegionSize;
    if (regionEnd <= address + length) break;  // the end of the address space
    length = regionEnd - address;
  }
  return length < limit ? length : limit;
}

} // namespace

size_t readableLength(uintptr_t address, size_t limit) { return accessibleLength(address, limit, kReadable); }
size_t writableLength(uintptr_t address, size_t limit) { return accessibleLength(address, limit, kWritable); }

size_t readableBlockLength(uintptr_t address) {
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(reinterpret_cast<void*>(address), &region, sizeof region) != sizeof region ||
      !allows(region, kReadable))
    return 0;
  return uintptr_t(region.BaseAddress) + region.RegionSize - address;
}

} // namespace velt
