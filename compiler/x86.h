/* x86.h: a small x86-32 machine-code emitter: the instructions veltc and the test payloads use,
** written straight into a byte buffer. Operands that name routines or data are not resolved here:
** the caller records them with the payload writer (call sites, data references). */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velt::x86 {

enum Reg : uint8_t { EAX = 0, ECX = 1, EDX = 2, EBX = 3, ESP = 4, EBP = 5, ESI = 6, EDI = 7 };
enum Cond : uint8_t { JO = 0, JNO, JB, JAE, JE, JNE, JBE, JA, JS, JNS, JP, JNP, JL, JGE, JLE, JG };

/* A jump target; jumps to it before it is placed are patched when it is placed. */
struct Label {
  int32_t position = -1;
  std::vector<uint32_t> fixups;  // offsets of rel32 operands waiting for the position
};

class Emitter {
public:
  std::string& bytes() { return code_; }
  uint32_t here() const { return uint32_t(code_.size()); }

  void byte(uint8_t b) { code_.push_back(char(b)); }
  void dword(uint32_t v);
  void patchDword(uint32_t at, uint32_t v);

  void pushReg(Reg r) { byte(0x50 + r); }
  void popReg(Reg r) { byte(0x58 + r); }
  /* push imm32; returns the offset of the immediate (for a data reference). */
  uint32_t pushImm(uint32_t v);
  /* push dword [abs32]; returns the offset of the address. */
  uint32_t pushAbs(uint32_t address);
  void movRegReg(Reg dst, Reg src);
  void movRegImm(Reg dst, uint32_t v);
  /* mov reg, [abs32] and mov [abs32], reg; return the offset of the address. */
  uint32_t movRegAbs(Reg dst, uint32_t address);
  uint32_t movAbsReg(uint32_t address, Reg src);
  void movRegMem(Reg dst, Reg base, int32_t disp);  // mov dst, [base + disp]
  void movMemReg(Reg base, int32_t disp, Reg src);  // mov [base + disp], src
  void movMemImm(Reg base, int32_t disp, uint32_t v);  // mov dword [base + disp], imm32
  void leaRegMem(Reg dst, Reg base, int32_t disp);  // lea dst, [base + disp]
  void pushMem(Reg base, int32_t disp);             // push dword [base + disp]
  void addRegImm(Reg r, int32_t v);
  void subRegImm(Reg r, int32_t v);
  void andRegImm(Reg r, int32_t v);
  void cmpRegImm(Reg r, int32_t v);
  void xorRegReg(Reg dst, Reg src);
  void testAlAl() { byte(0x84); byte(0xC0); }
  /* fstp qword [abs32]; returns the offset of the address. */
  uint32_t fstpAbs64(uint32_t address);
  /* call rel32 with the operand left open; returns the operand's offset (a call site). */
  uint32_t callOpen();
  void callReg(Reg r) { byte(0xFF); byte(0xD0 + r); }
  /* call rel32 to a routine of the same code block. */
  void callLabel(Label& target);
  void ret() { byte(0xC3); }
  void leave() { byte(0xC9); }

  void jmp(Label& target);
  void jcc(Cond cond, Label& target);
  void place(Label& label);

private:
  void modrmDisp(uint8_t reg, Reg base, int32_t disp);
  void aluImm(uint8_t ext, Reg r, int32_t v);
  void jumpTo(Label& target);
  std::string code_;
};

} // namespace velt::x86
