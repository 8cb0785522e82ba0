/* compiled_code.h: compiled routines built inside a target test: emitted code copied into
** executable memory, and the tail shared by routines that report whether the call they made
** raised: 0 on return, 1 from a handler that keeps the caught exception in a variable. */
#pragma once
#include <windows.h>

#include <cstring>
#include <string>

#include "compiler/codegen/x86.h"
#include "objects/objects.h"
#include "tests/payloads/routine.h"

namespace velt::test {

/* Emitted code copied into executable memory. */
class CodeBlock {
public:
  explicit CodeBlock(const std::string& bytes)
      : base_(static_cast<uint8_t*>(VirtualAlloc(nullptr, bytes.size(), MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE))) {
    std::memcpy(base_, bytes.data(), bytes.size());
    FlushInstructionCache(GetCurrentProcess(), base_, bytes.size());
  }
  ~CodeBlock() { VirtualFree(base_, 0, MEM_RELEASE); }
  CodeBlock(const CodeBlock&) = delete;
  CodeBlock& operator=(const CodeBlock&) = delete;
  void* at(const x86::Label& label) const { return base_ + label.position; }
  void* entry() const { return base_; }

private:
  uint8_t* base_;
};

/* After a call and its marker: return 0; a handler for classIndex moves the caught exception (with
** the handler's reference) from the result slot into *caught and returns 1. Ends the routine. */
inline void catchingTail(x86::Emitter& e, Routine& r, int16_t classIndex, ObjectBase** caught) {
  using namespace x86;
  e.movRegImm(EAX, 0);
  Label done;
  e.jmp(done);
  r.handler(classIndex);
  e.movRegMem(EAX, EBP, Routine::local(0));
  e.movAbsReg(uint32_t(uintptr_t(caught)), EAX);
  e.movMemImm(EBP, Routine::local(0), 0);
  e.movRegImm(EAX, 1);
  e.place(done);
  r.finish();
}

} // namespace velt::test
