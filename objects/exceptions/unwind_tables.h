/* unwind_tables.h: the tables compiled code carries inline for the exception unwinder: the
** call-site marker after a call that may raise, and the routine trailer after a routine's final
** `leave; ret`. Readers are handed the bytes known to be readable and never read beyond them. */
#pragma once
#include <cstdint>

#include "abi/unwind_format.h"

namespace velt::unwind {

/* One operation that means something to the unwinder. */
struct Operation {
  enum Kind : uint8_t {
    kReleaseStringArgument,  // offset: bytes above the call's first argument
    kReleaseObjectArgument,
    kIgnoreHandlers,
    kHandler,             // classIndex and handler
    kReleaseStringLocal,  // offset: from the routine's frame pointer
    kReleaseObjectLocal,
    kReleaseArrayLocal,   // offset, and family: 0 numbers, 1 Strings, 2 objects
  };
  Kind kind;
  int32_t offset = 0;
  int32_t classIndex = 0;
  uintptr_t handler = 0;  // address of the handler's offset field plus the offset
  int32_t family = 0;
};

/* The operation list of a marker or a trailer, read one operation at a time. A call-site byte
** other than 1, 2 and 7 fails an internal check and is skipped; a trailer byte other than 4, 5,
** 6 and 8 to 10 is skipped silently. */
class OperationList {
public:
  enum Table : uint8_t { kCallSite, kTrailer };
  /* Operations start at `at`; bytes from `end` on are not to be read. */
  OperationList(Table table, const uint8_t* at, const uint8_t* end) : table_(table), at_(at), end_(end) {}

  /* The next operation; false at the closing 0, and for good once the list runs into `end`
  ** (a list cut off there is not read further). */
  bool next(Operation& op);
  /* Just past the closing 0 once next() returned false for it; null when the list was cut off. */
  const uint8_t* after() const { return at_; }

private:
  bool take(uint32_t count, const uint8_t*& operand);
  bool decode(uint8_t code, Operation& op);

  Table table_;
  const uint8_t* at_;
  const uint8_t* end_;
};

/* Where the operations of a call-site marker begin when the bytes at returnAddress are one
** (EB, any byte, 2F); otherwise null. */
const uint8_t* callSiteOperations(const uint8_t* returnAddress, const uint8_t* end);

/* Where the trailer operations begin: just past the first C9 C3 2F at or after `from`; null when
** there is none before `end`. */
const uint8_t* trailerOperations(const uint8_t* from, const uint8_t* end);

} // namespace velt::unwind
