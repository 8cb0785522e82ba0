/* disasm.cpp: the decoder. ModRM: mod(2) reg(3) rm(3); rm 100 takes a SIB byte (only the form
** without an index is known), mod 00 with rm 101 is an absolute address. A Reader never reads past
** the code: a short read clears `ok` and the whole instruction is then unknown. */
#include "compiler/codegen/disasm.h"

#include "abi/unwind_format.h"

#include <iomanip>
#include <sstream>

namespace velt::x86 {

namespace {

using namespace velt::unwind;

// Indexed by the three-bit register number, whether it comes from a ModRM field, a SIB base or the
// low bits of an opcode such as 0x50 + r.
const char* const kReg32[8] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
const char* const kReg8[8] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
const char* const kAluImm[8] = {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"};
// Indexed by the reg field of opcode F7. group() turns a null entry into an empty text, which
// decode() reports as unknown; those two forms also carry an immediate that is not parsed here.
const char* const kUnary[8] = {nullptr, nullptr, "not", "neg", "mul", "imul", "div", "idiv"};
const char* const kFArith[8] = {"fadd", "fmul", "fcom", "fcomp", "fsub", "fsubr", "fdiv", "fdivr"};
const char* const kCond[16] = {"o", "no", "b", "ae", "e", "ne", "be", "a",
                               "s", "ns", "p", "np", "l", "ge", "le", "g"};

struct Reader {
  std::string_view code;
  uint32_t at;
  bool ok = true;

  // A read at the end returns 0, leaves `at` where it is and clears `ok`. Nothing sets `ok` again,
  // so callers may go on parsing and leave the verdict to decode().
  uint8_t u8() {
    if (at >= code.size()) return ok = false, 0;
    return uint8_t(code[at++]);
  }
  // Gives 0 at the end without clearing `ok`. A 0 looks like a memory form, so the modrm() call
  // that follows makes the failing read.
  uint8_t peek() const { return at < code.size() ? uint8_t(code[at]) : 0; }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(u8()) << (8 * i);
    return v;
  }
};

std::string decimal(int32_t v) { return std::to_string(v); }

// A negative number brings its own sign, so only a positive one needs the plus: 8 gives "+8", -8
// gives "-8", and 0 gives nothing, as in "[eax]".
std::string displacement(int32_t d) {
  if (d == 0) return "";
  return d > 0 ? "+" + decimal(d) : decimal(d);
}

/* The r/m operand of the ModRM byte at the reader; `reg` receives the reg field. */
std::string modrm(Reader& r, uint8_t& reg, const char* const* regs = kReg32, const char* size = "") {
  // Bytes are consumed in encoding order: ModRM, SIB if present, displacement. For 45 F8, mod is
  // 1, reg 0 and rm 5, and F8 is -8, so the operand is "[ebp-8]" and `reg` receives 0.
  uint8_t m = r.u8();
  uint8_t mod = m >> 6, rm = m & 7;
  reg = m >> 3 & 7;
  if (mod == 3) return regs[rm];
  if (mod == 0 && rm == 5) return std::string(size) + "[" + hex(r.u32()) + "]";
  uint8_t base = rm;
  if (rm == 4) {
    uint8_t sib = r.u8();
    base = sib & 7;
    // Index 4 means no index. Base 5 under mod 00 would mean a 32-bit displacement without a base,
    // which is not a known form either. Clearing `ok` is enough; the text built afterwards is
    // thrown away.
    if ((sib >> 3 & 7) != 4 || (mod == 0 && base == 5)) r.ok = false;
  }
  int32_t disp = mod == 1 ? int32_t(int8_t(r.u8())) : mod == 2 ? int32_t(r.u32()) : 0;
  return std::string(size) + "[" + kReg32[base] + displacement(disp) + "]";
}

// Peeks, so the ModRM byte is still there for modrm() to consume.
bool isRegisterForm(const Reader& r) { return r.peek() >> 6 == 3; }

/* "op E, G" and "op G, E" forms. */
std::string toRm(Reader& r, const char* op, const char* const* regs = kReg32) {
  uint8_t reg = 0;
  std::string e = modrm(r, reg, regs);
  return std::string(op) + " " + e + ", " + regs[reg];
}

// The destination is a 32-bit register whatever rmRegs says; movzx passes the 8-bit names for its
// source alone.
std::string fromRm(Reader& r, const char* op, const char* const* rmRegs = kReg32) {
  uint8_t reg = 0;
  std::string e = modrm(r, reg, rmRegs);
  return std::string(op) + " " + kReg32[reg] + ", " + e;
}

std::string rel32(Reader& r, Instruction& in) {
  // The operand must be read first, because the distance counts from the byte after it. With the
  // operand at 0x01 holding 0x10, the target is 0x05 + 0x10 = 0x15. Backward jumps work through
  // unsigned wrap-around.
  uint32_t rel = r.u32();
  in.target = r.at + rel;
  return hex(in.target);
}

/* EB n 2F ops… 0: a short jump over the marker bytes. */
void marker(Reader& r, Instruction& in) {
  // The reader stands on the length byte. For EB 02 2F 00 at 0x10 that is 0x11, so `end` is 0x11 +
  // 1 + 2 = 0x14, the first byte after the marker.
  uint32_t end = r.at + 1 + r.peek();
  r.u8();
  if (end > r.code.size()) return void(r.ok = false);
  r.u8();  // the tag
  std::string ops;
  bool terminated = false;
  // Bounded by `end` as well as by the zero, so a list without a terminator cannot run into the
  // next instruction. Operand reads test `end` for the same reason.
  while (r.at < end && !terminated) {
    uint8_t op = r.u8();
    std::string one;
    if (op == 0) terminated = true;
    else if ((op == kOpStringArgument || op == kOpObjectArgument) && r.at < end)
      one = std::string("release ") + (op == kOpStringArgument ? "string" : "object") + " argument +" + decimal(r.u8());
    else if (op == kOpStringArgument || op == kOpObjectArgument) one = "op " + decimal(op) + " (operand missing)";
    else if (op == kOpIgnoreHandlers) one = "handlers off";
    else one = "op " + decimal(op) + " (ignored)";
    if (!one.empty()) ops += (ops.empty() ? "" : ", ") + one;
  }
  // Decoding resumes where the jump lands, even if bytes remain after the terminating zero.
  r.at = end;
  in.text = "marker: " + (ops.empty() ? std::string("no operations") : ops);
  if (!terminated) in.text += " (no terminating zero)";
}

std::string twoByte(Reader& r, Instruction& in) {
  uint8_t op = r.u8();
  uint8_t reg = 0;
  // The low four bits of the second byte are the condition: 0F 84 has condition 4 and prints as
  // "je".
  if (op >= 0x80 && op <= 0x8F) return "j" + std::string(kCond[op & 15]) + " " + rel32(r, in);
  if (op >= 0x90 && op <= 0x9F) return "set" + std::string(kCond[op & 15]) + " " + modrm(r, reg, kReg8);
  if (op == 0xAF) return fromRm(r, "imul");
  if (op == 0xB6) return fromRm(r, "movzx", kReg8);
  return "";
}

std::string fpu(Reader& r, uint8_t op) {
  uint8_t reg = 0;
  // With a register form the whole second byte names the operation; with a memory form its reg
  // field does.
  if (isRegisterForm(r)) {
    uint8_t m = r.u8();
    if (op == 0xD9 && m == 0xE0) return "fchs";
    if (op == 0xD9 && m == 0xEE) return "fldz";
    if (op == 0xDD && (m & 0xF8) == 0xD8) return "fstp st(" + decimal(m & 7) + ")";
    // The low three bits pick the stack register, so DF E9 reads "fucomip st, st(1)".
    if (op == 0xDF && (m & 0xF8) == 0xE8) return "fucomip st, st(" + decimal(m & 7) + ")";
    return "";
  }
  if (op == 0xDF) return "";
  const char* size = op == 0xDD || op == 0xDC ? "qword " : "dword ";
  std::string e = modrm(r, reg, kReg32, size);
  if (op == 0xDC) return std::string(kFArith[reg]) + " " + e;
  if (reg == 0) return (op == 0xDB ? "fild " : "fld ") + e;
  if (reg == 3 && op != 0xDB) return "fstp " + e;
  return "";
}

// These opcodes share one layout, and the reg field picks the operation. modrm() runs before the
// switch because an immediate follows the displacement in the code.
std::string group(Reader& r, uint8_t op, Instruction& in) {
  uint8_t reg = 0;
  bool memory = !isRegisterForm(r);
  std::string e = modrm(r, reg, kReg32, memory ? "dword " : "");
  switch (op) {
  case 0x81: return std::string(kAluImm[reg]) + " " + e + ", " + hex(r.u32());
  // The byte is sign-extended and printed in decimal: 83 EC F8 reads "sub esp, -8". The 81 form
  // prints its 32 bits in hex.
  case 0x83: return std::string(kAluImm[reg]) + " " + e + ", " + decimal(int8_t(r.u8()));
  case 0xC7: return reg == 0 ? "mov " + e + ", " + hex(r.u32()) : "";
  case 0xF7: return kUnary[reg] ? std::string(kUnary[reg]) + " " + e : "";
  default:  // 0xFF
    // An indirect call: `direct` stays false and `relAt` and `target` stay 0, since the code does
    // not tell where it leads.
    if (reg == 2) in.kind = Instruction::kCall;
    if (reg == 2) return "call " + e;
    if (reg == 4) return "jmp " + e;
    return reg == 6 ? "push " + e : "";
  }
}

std::string oneByte(Reader& r, uint8_t op, Instruction& in) {
  switch (op) {
  case 0x01: return toRm(r, "add");
  case 0x09: return toRm(r, "or");
  case 0x21: return toRm(r, "and");
  case 0x29: return toRm(r, "sub");
  case 0x31: return toRm(r, "xor");
  case 0x39: return toRm(r, "cmp");
  case 0x84: return toRm(r, "test", kReg8);
  case 0x85: return toRm(r, "test");
  case 0x87: return toRm(r, "xchg");
  case 0x89: return toRm(r, "mov");
  case 0x8B: return fromRm(r, "mov");
  // lea needs an address, so a register operand makes the instruction unknown.
  case 0x8D: return isRegisterForm(r) ? "" : fromRm(r, "lea");
  case 0x68: return "push " + hex(r.u32());
  case 0x99: return "cdq";
  case 0xC3: in.kind = Instruction::kReturn; return "ret";
  case 0xC9: return "leave";
  case 0xE8:
    // relAt is taken before rel32() moves the reader, so it names the operand and not the byte
    // after it.
    in.kind = Instruction::kCall, in.direct = true, in.relAt = r.at;
    rel32(r, in);
    return "call";
  case 0xE9: return "jmp " + rel32(r, in);
  case 0xF3: return r.u8() == 0xAB ? "rep stosd" : "";
  case 0xF0: {  // lock inc / lock dec of a memory word
    if (r.u8() != 0xFF || isRegisterForm(r)) return "";
    uint8_t reg = 0;
    std::string e = modrm(r, reg, kReg32, "dword ");
    return reg == 0 ? "lock inc " + e : reg == 1 ? "lock dec " + e : "";
  }
  case 0x3B: return fromRm(r, "cmp");
  case 0x0F: return twoByte(r, in);
  case 0x81: case 0x83: case 0xC7: case 0xF7: case 0xFF: return group(r, op, in);
  case 0xD9: case 0xDB: case 0xDC: case 0xDD: case 0xDF: return fpu(r, op);
  default: break;
  }
  if (op >= 0x50 && op <= 0x57) return "push " + std::string(kReg32[op & 7]);
  if (op >= 0x58 && op <= 0x5F) return "pop " + std::string(kReg32[op & 7]);
  if (op >= 0xB8 && op <= 0xBF) return "mov " + std::string(kReg32[op & 7]) + ", " + hex(r.u32());
  return "";
}

// The caller must have checked that the bytes exist. Two-byte values are sign-extended, so FF F8
// gives the frame offset -8.
int32_t bigEndian(std::string_view code, uint32_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | uint8_t(code[at + i]);
  return bytes == 2 ? int32_t(int16_t(v)) : int32_t(v);
}

} // namespace

std::string hex(uint32_t v) {
  // Four is a minimum width: 0x2F prints as "0x002F", and longer values keep their digits.
  std::ostringstream s;
  s << "0x" << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << v;
  return s.str();
}

Instruction decode(std::string_view code, uint32_t at) {
  Reader r{code, at};
  Instruction in;
  uint8_t op = r.u8();
  if (op == 0xEB && r.ok) {
    // EB is also an ordinary short jump. It counts as a marker when it skips at least one byte and
    // the first skipped byte is the tag.
    if (at + 2 < code.size() && uint8_t(code[at + 1]) > 0 && uint8_t(code[at + 2]) == kTag) {
      marker(r, in);
    } else {
      int8_t rel = int8_t(r.u8());
      in.target = r.at + uint32_t(int32_t(rel));
      in.text = "jmp short " + hex(in.target);
    }
  } else if (r.ok) {
    in.text = oneByte(r, op, in);
  }
  // A fresh Instruction, because `kind`, `target` or `relAt` may already be set when a later read
  // fails.
  if (!r.ok || in.text.empty()) return Instruction{};
  in.length = r.at - at;
  return in;
}

Trailer decodeTrailer(std::string_view code, uint32_t at) {
  Trailer t;
  if (at >= code.size() || uint8_t(code[at]) != kTag) return t;
  uint32_t p = at + 1;
  // Adds in 64 bits so that the sum cannot wrap around and pass the test.
  auto has = [&](uint32_t bytes) { return p + uint64_t(bytes) <= code.size(); };
  for (;;) {
    if (!has(1)) {
      t.cutOff = true;
      break;
    }
    uint8_t op = uint8_t(code[p++]);
    if (op == 0) break;
    TrailerEntry e{op};
    // Operand sizes: a handler has a two-byte class index and a four-byte offset, a local has a
    // two-byte frame offset. Other ops are recorded without an operand.
    uint32_t operand = op == kOpHandler ? 6 : op >= kOpStringLocal && op <= kOpObjectArrayLocal && op != kOpIgnoreHandlers ? 2 : 0;
    if (!has(operand)) {
      // The incomplete entry is not added, and `length` then covers just the bytes read so far.
      t.cutOff = true;
      break;
    }
    if (op == kOpHandler) {
      uint32_t field = p + 2;  // the handler offset counts from its own field
      e.value = bigEndian(code, p, 2);
      // With the tag at 0x100 and a handler op at 0x101, the class index is at 0x102 and the field
      // at 0x104; an offset of -0x40 puts the handler at 0xC4.
      e.handler = field + uint32_t(bigEndian(code, field, 4));
    } else if (operand) {
      e.value = bigEndian(code, p, 2);
    }
    t.entries.push_back(e);
    p += operand;
  }
  t.length = p - at;
  return t;
}

} // namespace velt::x86
