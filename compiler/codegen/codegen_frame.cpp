/* codegen_frame.cpp: routine frames. Entry: push ebp; mov ebp, esp; reserve the frame; save EBX,
** ESI and EDI; zero every reserved byte (the result slot, locals, temporaries); RuntimeStackCheck.
** Exit: release the strings, objects and arrays the frame holds, load the result, restore the
** registers, leave, ret, then the trailer: the handlers first (so a caught exception finds the
** locals intact), then every string, object and array slot. Frame sizes are patched at the end. */
#include "compiler/codegen/codegen.h"

#include "abi/array_layout.h"
#include "abi/unwind_format.h"

namespace velt::lang {

using namespace x86;

namespace {
/* The unwinder stops at frames more than 4,096 bytes apart; keep well inside. */
constexpr int32_t kMaxFrameBytes = 3840;
using namespace velt::unwind;

/* The array routines' three families: numbers, Strings, objects. */
int arrayFamily(const Type& array) {
  Type e = array.element();
  return e.isString() ? 1 : e.isObject() ? 2 : 0;
}

void bigEndian(Emitter& e, uint32_t v, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) e.byte(uint8_t(v >> shift));
}
} // namespace

void CodeGen::beginRoutine(Label& label) {
  f_ = Frame{};
  f_.scopes.emplace_back();
  e_.place(label);
  e_.pushReg(EBP);
  e_.movRegReg(EBP, ESP);
  e_.byte(0x81), e_.byte(0xEC);  // sub esp, imm32
  f_.reserveAt = e_.here();
  e_.dword(0);
  e_.pushReg(EBX);
  e_.pushReg(ESI);
  e_.pushReg(EDI);
  e_.byte(0x8D), e_.byte(0xBD);  // lea edi, [ebp + disp32]
  f_.zeroStartAt = e_.here();
  e_.dword(0);
  e_.byte(0xB9);  // mov ecx, imm32
  f_.zeroCountAt = e_.here();
  e_.dword(0);
  e_.xorRegReg(EAX, EAX);
  e_.repStosd();
  callNoMarker("RuntimeStackCheck", 0);
}

/* ESP back to just below the saved registers; the displacement is patched in endRoutine. */
void CodeGen::restoreStack() {
  e_.byte(0x8D), e_.byte(0xA5);  // lea esp, [ebp + disp32]
  f_.espFixups.push_back(e_.here());
  e_.dword(0);
}

void CodeGen::endRoutine() {
  e_.place(f_.exit);
  for (int32_t slot : f_.stringSlots)
    if (slot != f_.resultSlot) releaseSlot(slot, true);
  for (int32_t slot : f_.objectSlots)
    if (slot != f_.resultSlot) releaseSlot(slot, false);
  const Type& r = f_.result;
  if (r.isArray()) {  // a function that set no array returns an empty one
    Label set;
    e_.mov(EAX, at(EBP, f_.resultSlot));
    e_.alu(0x85, EAX, EAX);
    e_.jcc(JNE, set);
    createArray(r, {}, method_ ? method_->decl->pos : Pos{});
    e_.mov(at(EBP, f_.resultSlot), EAX);
    e_.place(set);
  }
  for (auto& [slot, type] : f_.arraySlots) {
    if (slot == f_.resultSlot) continue;
    e_.mov(EAX, at(EBP, slot));
    releaseArray(type);
  }
  if (r.base == Base::Double && !r.isArray()) e_.fld64(at(EBP, f_.resultSlot));
  else if (r.base == Base::Single && !r.isArray()) e_.fld32(at(EBP, f_.resultSlot));
  else if (r.base != Base::Void) e_.mov(EAX, at(EBP, f_.resultSlot));
  restoreStack();
  e_.popReg(EDI);
  e_.popReg(ESI);
  e_.popReg(EBX);
  e_.leave();
  e_.ret();

  e_.byte(kTag);
  for (auto& [classIndex, code] : f_.handlers) {
    e_.byte(kOpHandler);
    bigEndian(e_, uint32_t(classIndex), 2);
    bigEndian(e_, uint32_t(code) - e_.here(), 4);
  }
  for (int32_t slot : f_.stringSlots) e_.byte(kOpStringLocal), bigEndian(e_, uint32_t(slot), 2);
  for (int32_t slot : f_.objectSlots) e_.byte(kOpObjectLocal), bigEndian(e_, uint32_t(slot), 2);
  for (auto& [slot, type] : f_.arraySlots)
    e_.byte(uint8_t(kOpNumberArrayLocal + arrayFamily(type))), bigEndian(e_, uint32_t(slot), 2);
  e_.byte(0);

  int32_t bytes = (f_.bytes + 3) / 4 * 4;
  if (bytes > kMaxFrameBytes) diags_.error(method_ ? method_->decl->pos : Pos{}, "this routine has too many local variables");
  e_.patchDword(f_.reserveAt, uint32_t(bytes));
  e_.patchDword(f_.zeroStartAt, uint32_t(-bytes));
  e_.patchDword(f_.zeroCountAt, uint32_t(bytes / 4));
  for (uint32_t at : f_.espFixups) e_.patchDword(at, uint32_t(-bytes - 12));
}

int32_t CodeGen::allocSlot(const Type& type) {
  f_.bytes += type.size();
  int32_t slot = -f_.bytes;
  if (type.isString()) f_.stringSlots.push_back(slot);
  else if (type.isObject()) f_.objectSlots.push_back(slot);
  else if (type.isArray()) f_.arraySlots.push_back({slot, type});
  return slot;
}

Local& CodeGen::declareLocal(const std::string& name, const Type& type, Pos pos, int32_t offset, bool byRef) {
  std::string key = foldName(name);
  if (findLocal(name)) diags_.error(pos, "'" + name + "' is already declared in this routine");
  Local& local = f_.scopes.back()[key];
  local = {name, type, offset ? offset : allocSlot(type), byRef};
  return local;
}

const Local* CodeGen::findLocal(const std::string& name) const {
  std::string key = foldName(name);
  for (auto scope = f_.scopes.rbegin(); scope != f_.scopes.rend(); ++scope) {
    auto it = scope->find(key);
    if (it != scope->end()) return &it->second;
  }
  return nullptr;
}

int32_t CodeGen::temp(TempKind kind, const Type& type) {
  TempPool& pool = f_.temps[kind];
  if (pool.depth == pool.slots.size()) pool.slots.push_back(allocSlot(type));
  return pool.slots[pool.depth++];
}

int32_t CodeGen::arrayTemp(const Type& array) {
  static const TempKind kinds[] = {kIntArrayTemp, kStringArrayTemp, kObjectArrayTemp};
  return temp(kinds[arrayFamily(array)], array);
}

CodeGen::TempMark CodeGen::tempMark() const {
  TempMark m;
  for (int k = 0; k < kTempKinds; ++k) m.depth[k] = f_.temps[k].depth;
  return m;
}

void CodeGen::resetTemps(const TempMark& m) {
  for (int k = 0; k < kTempKinds; ++k) f_.temps[k].depth = m.depth[k];
}

/* The strings, objects and arrays a statement parked are released when it ends, so an object
** dies as soon as the program drops its last reference to it. */
void CodeGen::releaseTemps(const TempMark& mark) {
  static const Type kArrayOf[] = {{Base::Integer, nullptr, 1}, {Base::String, nullptr, 1}, {Base::Object, nullptr, 1}};
  for (int k = 0; k < kTempKinds; ++k) {
    if (k == kWordTemp) continue;
    TempPool& pool = f_.temps[k];
    for (size_t i = mark.depth[k]; i < pool.depth; ++i) {
      if (k == kStringTemp || k == kObjectTemp) {
        releaseSlot(pool.slots[i], k == kStringTemp);
      } else {
        e_.mov(EAX, at(EBP, pool.slots[i]));
        e_.movImm(at(EBP, pool.slots[i]), 0);
        releaseArray(kArrayOf[k - kIntArrayTemp]);
      }
    }
  }
  resetTemps(mark);
}

void CodeGen::holdArray() {
  Label none;
  e_.alu(0x85, EAX, EAX);
  e_.jcc(JE, none);
  e_.lockInc(at(EAX, kArrayHoldersOffset));
  e_.place(none);
}

void CodeGen::releaseArray(const Type& array) {
  static const char* const dispose[] = {"RuntimeDisposeIntArray", "RuntimeDisposeStringArray",
                                        "RuntimeDisposeObjectArray"};
  Label kept;
  e_.alu(0x85, EAX, EAX);
  e_.jcc(JE, kept);
  e_.lockDec(at(EAX, kArrayHoldersOffset));
  e_.jcc(JNE, kept);
  e_.pushReg(EAX);
  callRoutine(dispose[arrayFamily(array)], 4);
  e_.place(kept);
}

int32_t CodeGen::ownArray(const Type& array) {
  int32_t slot = arrayTemp(array);
  e_.xchg(EAX, at(EBP, slot));
  releaseArray(array);
  e_.mov(EAX, at(EBP, slot));
  return slot;
}

void CodeGen::marker() {
  e_.byte(0xEB);
  if (f_.inHandler) {
    e_.byte(3), e_.byte(kTag), e_.byte(kOpIgnoreHandlers);
  } else {
    e_.byte(2), e_.byte(kTag);
  }
  e_.byte(0);
}

void CodeGen::popArgs(int32_t bytes) {
  if (bytes) e_.addRegImm(ESP, bytes);
}

void CodeGen::callRoutine(const std::string& name, int32_t argBytes) {
  w_.addCallSite(name, e_.callOpen());
  marker();
  popArgs(argBytes);
}

void CodeGen::callNoMarker(const std::string& name, int32_t argBytes) {
  w_.addCallSite(name, e_.callOpen());
  popArgs(argBytes);
}

/* Releases the reference in EAX, if any. */
void CodeGen::releaseEax(bool string) {
  Label none;
  e_.alu(0x85, EAX, EAX);
  e_.jcc(JE, none);
  e_.pushReg(EAX);
  callNoMarker(string ? "RuntimeUnlockString" : "RuntimeUnlockObject", 4);
  e_.place(none);
}

void CodeGen::releaseSlot(int32_t offset, bool string) {
  e_.mov(EAX, at(EBP, offset));
  e_.movImm(at(EBP, offset), 0);
  releaseEax(string);
}

int32_t CodeGen::park(int32_t slot, bool string) {
  e_.xchg(EAX, at(EBP, slot));
  releaseEax(string);
  e_.mov(EAX, at(EBP, slot));
  return slot;
}

int32_t CodeGen::ownString() { return park(stringTemp(), true); }
int32_t CodeGen::ownObject() { return park(objectTemp(), false); }

uint32_t CodeGen::literal(const std::string& text) {
  auto it = literals_.find(text);
  if (it != literals_.end()) return it->second;
  uint32_t at = w_.addStringLiteral(text);
  literals_[text] = at;
  return at;
}

} // namespace velt::lang
