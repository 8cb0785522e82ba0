/* disasm.h: reading back the machine code the emitter writes: one instruction at a time (the forms
** of x86::Emitter), call-site markers and routine trailers. Every read is bounds-checked: bytes cut
** off at the end of the code, or bytes of no known form, decode to an instruction of length 0. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velt::x86 {

struct Instruction {
  enum Kind : uint8_t { kPlain, kCall, kReturn };
  uint32_t length = 0;  // 0: no known instruction starts here
  Kind kind = kPlain;
  std::string text;     // "mov eax, [ebp-8]"; a call's target is left to the caller
  uint32_t relAt = 0;   // kCall with a rel32 operand: the operand's offset (a call site)
  uint32_t target = 0;  // calls and jumps: the offset the rel operand leads to (may lie outside)
  bool direct = false;  // kCall: a rel32 call (not through a register or memory)
};

Instruction decode(std::string_view code, uint32_t at);

/* One operation of a routine trailer: a handler (class index, handler code offset), a string,
** object or array local (frame offset); any other op has no operand (abi/unwind_format.h). */
struct TrailerEntry {
  uint8_t op = 0;
  int32_t value = 0;     // class index or frame offset
  uint32_t handler = 0;  // op 4: where the handler code starts
};

/* A routine trailer: tag 0x2F, operations, 0. */
struct Trailer {
  uint32_t length = 0;  // tag to terminating zero inclusive; 0 when no trailer starts here
  bool cutOff = false;  // the code block ends before the terminating zero
  std::vector<TrailerEntry> entries;
};

Trailer decodeTrailer(std::string_view code, uint32_t at);

/* Offsets and addresses as listings print them: 0x and at least four upper-case hex digits. */
std::string hex(uint32_t v);

} // namespace velt::x86
