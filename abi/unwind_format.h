/* unwind_format.h: the tables compiled code carries inline for the exception unwinder, as veltc
** writes them and the runtime reads them: the call-site marker after a call that may raise, and
** the routine trailer after a routine's final `leave; ret`. */
#pragma once
#include <cstdint>

namespace velt::unwind {

/* Call-site marker: EB n 2F, operations, 0. The short jump keeps the bytes from executing. */
constexpr uint8_t kShortJump = 0xEB;
constexpr uint8_t kTag = 0x2F;
constexpr uint8_t kEnd = 0x00;
/* Operation bytes of a call-site marker. */
constexpr uint8_t kOpStringArgument = 1;  // + unsigned byte: offset above the call's first argument
constexpr uint8_t kOpObjectArgument = 2;  // + unsigned byte
constexpr uint8_t kOpIgnoreHandlers = 7;
/* Routine trailer: C9 C3 (leave; ret), 2F, operations, 0. */
constexpr uint8_t kLeave = 0xC9;
constexpr uint8_t kRet = 0xC3;
/* Operation bytes of a trailer; operands are big-endian and signed. */
constexpr uint8_t kOpHandler = 4;      // + 16-bit class index, 32-bit offset to the handler code
constexpr uint8_t kOpStringLocal = 5;  // + 16-bit frame offset
constexpr uint8_t kOpObjectLocal = 6;  // + 16-bit frame offset
/* + 16-bit frame offset: a slot holding one reference to an array of numbers (Integer, Boolean,
** Single, Double), of Strings, of objects. */
constexpr uint8_t kOpNumberArrayLocal = 8;
constexpr uint8_t kOpStringArrayLocal = 9;
constexpr uint8_t kOpObjectArrayLocal = 10;

} // namespace velt::unwind
