/* routine.h: compiled routines as the tests lay them out: the standard frame with its result slot
** and zeroed locals, call-site markers after calls that may raise, exception handlers, and the
** trailer after the final return. Used by the payload scenarios and the in-process target tests. */
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "compiler/codegen/x86.h"

namespace velt::test {

/* One routine, emitted as it is built. Frame: the result slot at [ebp-4] and the other locals
** below it, all zeroed on entry; then EBX, ESI and EDI, saved so that runtime code may call the
** routine and may get control back after the routine caught an exception (the unwinder leaves
** those registers as they were at the raise). */
class Routine {
public:
  static constexpr uint8_t kStringArgument = 1, kObjectArgument = 2, kIgnoreHandlers = 7;

  /* The frame offset of local word i; 0 is the result slot. */
  static constexpr int32_t local(int i) { return -4 * (i + 1); }

  /* Emits the entry at the emitter's current position. */
  Routine(x86::Emitter& e, int localWords) : e_(e), localBytes_(4 * localWords) {
    e.pushReg(x86::EBP);
    e.movRegReg(x86::EBP, x86::ESP);
    e.subRegImm(x86::ESP, localBytes_);
    for (int i = 0; i < localWords; ++i) e.movMemImm(x86::EBP, local(i), 0);
    e.pushReg(x86::EBX);
    e.pushReg(x86::ESI);
    e.pushReg(x86::EDI);
  }

  /* The marker after a call that may raise: EB n 2F, the operation bytes, 0. */
  void marker(std::initializer_list<uint8_t> ops = {}) {
    e_.byte(0xEB);
    e_.byte(uint8_t(ops.size() + 2));
    e_.byte(0x2F);
    for (uint8_t b : ops) e_.byte(b);
    e_.byte(0x00);
  }

  /* A handler for the class index starts here, listed in the trailer after the entries before it.
  ** It resets the stack pointer from the frame pointer; the exception is in the result slot. */
  void handler(int16_t classIndex) {
    entries_.push_back({4, classIndex, e_.here()});
    e_.leaRegMem(x86::ESP, x86::EBP, -localBytes_ - 12);
  }
  /* Trailer entries: local word i holds a string or an object to release when unwinding. */
  void stringLocal(int i) { entries_.push_back({5, int16_t(local(i)), 0}); }
  void objectLocal(int i) { entries_.push_back({6, int16_t(local(i)), 0}); }

  /* The final return, then the trailer: C9 C3 2F, the entries in order, 0. */
  void finish() {
    e_.leaRegMem(x86::ESP, x86::EBP, -localBytes_ - 12);
    e_.popReg(x86::EDI);
    e_.popReg(x86::ESI);
    e_.popReg(x86::EBX);
    e_.leave();
    e_.ret();
    e_.byte(0x2F);
    for (const Entry& entry : entries_) {
      e_.byte(entry.op);
      bigEndian(uint32_t(entry.value), 2);
      if (entry.op == 4) bigEndian(entry.code - e_.here(), 4);
    }
    e_.byte(0x00);
  }

private:
  struct Entry {
    uint8_t op;
    int16_t value;  // class index or frame offset
    uint32_t code;  // a handler's position
  };
  void bigEndian(uint32_t v, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) e_.byte(uint8_t(v >> shift));
  }

  x86::Emitter& e_;
  int32_t localBytes_;
  std::vector<Entry> entries_;
};

} // namespace velt::test
