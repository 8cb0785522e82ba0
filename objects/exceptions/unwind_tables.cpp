/* unwind_tables.cpp: reading call-site markers and routine trailers (see unwind_tables.h).
** Invariant: every read is of a byte below end_; a list that would need a byte at or past end_
** ends there, with after() null, as if the routine had no more to say. */
#include "objects/exceptions/unwind_tables.h"

#include "library/failure_hooks.h"

namespace velt::unwind {

namespace {

int32_t bigEndian16(const uint8_t* p) { return int16_t(uint16_t(p[0] << 8 | p[1])); }

int32_t bigEndian32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

} // namespace

/* Hands out the next count operand bytes, or marks the list cut off. */
bool OperationList::take(uint32_t count, const uint8_t*& operand) {
  if (uintptr_t(end_ - at_) < count) {
    at_ = nullptr;
    return false;
  }
  operand = at_;
  at_ += count;
  return true;
}

/* Fills op for an operation that matters; false for one that is skipped. */
bool OperationList::decode(uint8_t code, Operation& op) {
  const uint8_t* operand = nullptr;
  if (table_ == kCallSite) {
    switch (code) {
    case kOpStringArgument:
    case kOpObjectArgument:
      if (!take(1, operand)) return false;
      op = {code == kOpStringArgument ? Operation::kReleaseStringArgument : Operation::kReleaseObjectArgument,
            operand[0]};
      return true;
    case kOpIgnoreHandlers:
      op = {Operation::kIgnoreHandlers};
      return true;
    default:
      internalCheckFailed("unknown call-site operation");
      return false;
    }
  }
  switch (code) {
  case kOpHandler:
    if (!take(6, operand)) return false;
    op = {Operation::kHandler, 0, bigEndian16(operand)};
    op.handler = uintptr_t(operand + 2) + uintptr_t(intptr_t(bigEndian32(operand + 2)));
    return true;
  case kOpStringLocal:
  case kOpObjectLocal:
    if (!take(2, operand)) return false;
    op = {code == kOpStringLocal ? Operation::kReleaseStringLocal : Operation::kReleaseObjectLocal,
          bigEndian16(operand)};
    return true;
  case kOpNumberArrayLocal:
  case kOpStringArrayLocal:
  case kOpObjectArrayLocal:
    if (!take(2, operand)) return false;
    op = {Operation::kReleaseArrayLocal, bigEndian16(operand)};
    op.family = code - kOpNumberArrayLocal;
    return true;
  default:
    return false;
  }
}

bool OperationList::next(Operation& op) {
  while (at_ && at_ < end_) {
    uint8_t code = *at_++;
    if (code == kEnd) return false;
    if (decode(code, op)) return true;
  }
  at_ = nullptr;
  return false;
}

const uint8_t* callSiteOperations(const uint8_t* returnAddress, const uint8_t* end) {
  if (end - returnAddress < 3 || returnAddress[0] != kShortJump || returnAddress[2] != kTag) return nullptr;
  return returnAddress + 3;
}

const uint8_t* trailerOperations(const uint8_t* from, const uint8_t* end) {
  for (const uint8_t* p = from; end - p >= 3; ++p)
    if (p[0] == kLeave && p[1] == kRet && p[2] == kTag) return p + 3;
  return nullptr;
}

} // namespace velt::unwind
