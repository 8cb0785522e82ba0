/* x86.cpp: instruction encodings. ModRM: mod(2) reg(3) rm(3); rm 100 needs a SIB byte, and
** mod 00 with rm 101 means an absolute 32-bit address. Short immediates use the imm8 forms. */
#include "compiler/codegen/x86.h"

namespace velt::x86 {

// Lowest byte first, the order x86 expects for immediates, displacements and addresses.
void Emitter::dword(uint32_t v) {
  for (int i = 0; i < 4; ++i) byte(uint8_t(v >> (8 * i)));
}

// Overwrites in place and never grows the buffer, so the four bytes at `at` must already have been
// emitted.
void Emitter::patchDword(uint32_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) code_[at + i] = char(uint8_t(v >> (8 * i)));
}

uint32_t Emitter::pushImm(uint32_t v) {
  byte(0x68);
  uint32_t at = here();
  dword(v);
  return at;
}

uint32_t Emitter::pushAbs(uint32_t address) {
  byte(0xFF);
  byte(0x35);  // /6, absolute
  uint32_t at = here();
  dword(address);
  return at;
}

void Emitter::movRegReg(Reg dst, Reg src) {
  byte(0x89);
  // Opcode 89 stores the reg field into r/m, so the source goes in the middle: mov ebp, esp is 89
  // E5.
  byte(uint8_t(0xC0 | src << 3 | dst));
}

void Emitter::movRegImm(Reg dst, uint32_t v) {
  byte(0xB8 + dst);
  dword(v);
}

uint32_t Emitter::movRegAbs(Reg dst, uint32_t address) {
  byte(0x8B);
  byte(uint8_t(dst << 3 | 5));
  uint32_t at = here();
  dword(address);
  return at;
}

uint32_t Emitter::movAbsReg(uint32_t address, Reg src) {
  byte(0x89);
  byte(uint8_t(src << 3 | 5));
  uint32_t at = here();
  dword(address);
  return at;
}

void Emitter::modrmDisp(uint8_t reg, Reg base, int32_t disp) {
  // The shortest form that fits. [ebp] still needs a displacement byte of 0, because mod 00 with
  // rm 101 would mean an absolute address. [esi] takes none, and a displacement of 200 takes four
  // bytes.
  uint8_t mod = (disp == 0 && base != EBP) ? 0 : (disp >= -128 && disp <= 127) ? 1 : 2;
  byte(uint8_t(mod << 6 | reg << 3 | base));
  if (base == ESP) byte(0x24);  // SIB: no index, base ESP
  if (mod == 1) byte(uint8_t(int8_t(disp)));
  if (mod == 2) dword(uint32_t(disp));
}

// `reg` is a register number or an opcode extension. An immediate has to be emitted after this
// call, as movImm() does.
uint32_t Emitter::memOp(uint8_t opcode, uint8_t reg, const Mem& m) {
  byte(opcode);
  if (!m.absolute) {
    modrmDisp(reg, m.base, m.disp);
    return kNoAddress;
  }
  byte(uint8_t(reg << 3 | 5));
  uint32_t a = here();
  dword(uint32_t(m.disp));
  return a;
}

void Emitter::movRegMem(Reg dst, Reg base, int32_t disp) {
  byte(0x8B);
  modrmDisp(dst, base, disp);
}

void Emitter::movMemReg(Reg base, int32_t disp, Reg src) {
  byte(0x89);
  modrmDisp(src, base, disp);
}

void Emitter::movMemImm(Reg base, int32_t disp, uint32_t v) {
  byte(0xC7);
  modrmDisp(0, base, disp);
  dword(v);
}

void Emitter::leaRegMem(Reg dst, Reg base, int32_t disp) {
  byte(0x8D);
  modrmDisp(dst, base, disp);
}

void Emitter::pushMem(Reg base, int32_t disp) {
  byte(0xFF);
  modrmDisp(6, base, disp);
}

void Emitter::aluImm(uint8_t ext, Reg r, int32_t v) {
  // The processor sign-extends the short immediate, so 127 fits but 128 needs the long form.
  if (v >= -128 && v <= 127) {
    byte(0x83);
    byte(uint8_t(0xC0 | ext << 3 | r));
    byte(uint8_t(int8_t(v)));
  } else {
    byte(0x81);
    byte(uint8_t(0xC0 | ext << 3 | r));
    dword(uint32_t(v));
  }
}

void Emitter::addRegImm(Reg r, int32_t v) { aluImm(0, r, v); }
void Emitter::andRegImm(Reg r, int32_t v) { aluImm(4, r, v); }
void Emitter::orRegImm(Reg r, int32_t v) { aluImm(1, r, v); }
void Emitter::subRegImm(Reg r, int32_t v) { aluImm(5, r, v); }
void Emitter::cmpRegImm(Reg r, int32_t v) { aluImm(7, r, v); }

void Emitter::xorRegReg(Reg dst, Reg src) {
  byte(0x31);
  byte(uint8_t(0xC0 | src << 3 | dst));
}

uint32_t Emitter::fstpAbs64(uint32_t address) {
  byte(0xDD);
  byte(0x1D);  // /3, absolute
  uint32_t at = here();
  dword(address);
  return at;
}

uint32_t Emitter::callOpen() {
  byte(0xE8);
  uint32_t at = here();
  dword(0);
  return at;
}

void Emitter::jumpTo(Label& target) {
  if (target.position >= 0) {
    // The operand ends the instruction, so the distance counts from here() + 4. With the label at
    // 0x10 and the operand at 0x21, it is 0x10 - 0x25 = -0x15.
    dword(uint32_t(target.position) - (here() + 4));
  } else {
    target.fixups.push_back(here());
    dword(0);
  }
}

void Emitter::callLabel(Label& target) {
  byte(0xE8);
  jumpTo(target);
}

void Emitter::jmp(Label& target) {
  byte(0xE9);
  jumpTo(target);
}

void Emitter::jcc(Cond cond, Label& target) {
  byte(0x0F);
  // Relies on Cond following the processor's condition numbering: JE is 4, giving 0F 84.
  byte(0x80 + cond);
  jumpTo(target);
}

void Emitter::place(Label& label) {
  label.position = int32_t(here());
  // Patching does not move here(), so it stays the label's position throughout the loop. Later
  // jumps find the position set and need no fixup.
  for (uint32_t at : label.fixups) patchDword(at, here() - (at + 4));
  label.fixups.clear();
}

} // namespace velt::x86
