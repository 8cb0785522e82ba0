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

/* A memory operand: [base + disp], or an absolute address (a data-block offset the caller records
** as a data reference). */
struct Mem {
  Reg base = EBP;
  int32_t disp = 0;
  bool absolute = false;
};
inline Mem at(Reg base, int32_t disp = 0) { return {base, disp, false}; }
inline Mem absolute(uint32_t address) { return {EBP, int32_t(address), true}; }

/* Returned by the memory-operand forms when the operand has no absolute address. */
constexpr uint32_t kNoAddress = UINT32_MAX;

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
  void orRegImm(Reg r, int32_t v);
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

  /* Memory-operand forms; each returns the offset of the operand's absolute address, or
  ** kNoAddress. */
  uint32_t memOp(uint8_t opcode, uint8_t reg, const Mem& m);
  uint32_t mov(Reg dst, const Mem& m) { return memOp(0x8B, dst, m); }
  uint32_t mov(const Mem& m, Reg src) { return memOp(0x89, src, m); }
  uint32_t movImm(const Mem& m, uint32_t v) {
    uint32_t a = memOp(0xC7, 0, m);
    dword(v);
    return a;
  }
  uint32_t lea(Reg dst, const Mem& m) { return memOp(0x8D, dst, m); }
  uint32_t push(const Mem& m) { return memOp(0xFF, 6, m); }
  uint32_t xchg(Reg r, const Mem& m) { return memOp(0x87, r, m); }
  /* lock inc / lock dec dword m: a count shared between threads (dec sets ZF when it reaches 0). */
  uint32_t lockInc(const Mem& m) {
    byte(0xF0);
    return memOp(0xFF, 0, m);
  }
  uint32_t lockDec(const Mem& m) {
    byte(0xF0);
    return memOp(0xFF, 1, m);
  }
  uint32_t fld64(const Mem& m) { return memOp(0xDD, 0, m); }
  uint32_t fstp64(const Mem& m) { return memOp(0xDD, 3, m); }
  uint32_t fld32(const Mem& m) { return memOp(0xD9, 0, m); }
  uint32_t fstp32(const Mem& m) { return memOp(0xD9, 3, m); }
  uint32_t fild32(const Mem& m) { return memOp(0xDB, 0, m); }
  /* ST0 = ST0 op qword m: ext 0 add, 1 mul, 4 sub, 5 subr (m - ST0), 6 div, 7 divr (m / ST0). */
  uint32_t farith64(uint8_t ext, const Mem& m) { return memOp(0xDC, ext, m); }

  /* Register forms. alu: 0x01 add, 0x29 sub, 0x21 and, 0x09 or, 0x31 xor, 0x39 cmp, 0x85 test. */
  void alu(uint8_t opcode, Reg dst, Reg src) {
    byte(opcode);
    byte(uint8_t(0xC0 | src << 3 | dst));
  }
  void imul(Reg dst, Reg src) {
    byte(0x0F);
    byte(0xAF);
    byte(uint8_t(0xC0 | dst << 3 | src));
  }
  void unary(uint8_t ext, Reg r) {  // F7 /ext: 2 not, 3 neg, 7 idiv
    byte(0xF7);
    byte(uint8_t(0xC0 | ext << 3 | r));
  }
  void cdq() { byte(0x99); }
  void setcc(Cond cond) {  // al = cond, then eax = al
    byte(0x0F);
    byte(0x90 + cond);
    byte(0xC0);
    movzxAl();
  }
  void movzxAl() {
    byte(0x0F);
    byte(0xB6);
    byte(0xC0);
  }
  void fchs() { byte(0xD9); byte(0xE0); }
  void fldz() { byte(0xD9); byte(0xEE); }
  void fucomip() { byte(0xDF); byte(0xE9); }  // compare ST0 with ST1, pop ST0
  void fpop() { byte(0xDD); byte(0xD8); }     // fstp st(0)
  void repStosd() { byte(0xF3); byte(0xAB); }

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
