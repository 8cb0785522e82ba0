/* codegen_frame.cpp: routine frames. Entry: push ebp; mov ebp, esp; reserve the frame; save EBX,
** ESI and EDI; zero every reserved byte (the result slot, locals, temporaries); RuntimeStackCheck.
** Exit: release the strings and objects the frame holds, dispose local arrays, load the result,
** restore the registers, leave, ret, then the trailer: the handlers first (so a caught exception
** finds the locals intact), then every string and object slot. Frame sizes are patched at the end. */
#include "compiler/codegen.h"

#include <functional>

namespace velt::lang {

using namespace x86;

namespace {
/* The unwinder stops at frames more than 4,096 bytes apart; keep well inside. */
constexpr int32_t kMaxFrameBytes = 3840;
constexpr uint8_t kTrailerTag = 0x2F, kOpHandler = 4, kOpString = 5, kOpObject = 6, kOpNoHandlers = 7;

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
  for (auto& [slot, type] : f_.arraySlots) {
    e_.mov(EAX, at(EBP, slot));
    disposeArray(type);
  }
  const Type& r = f_.result;
  if (r.base == Base::Double && !r.isArray()) e_.fld64(at(EBP, f_.resultSlot));
  else if (r.base == Base::Single && !r.isArray()) e_.fld32(at(EBP, f_.resultSlot));
  else if (r.base != Base::Void) e_.mov(EAX, at(EBP, f_.resultSlot));
  restoreStack();
  e_.popReg(EDI);
  e_.popReg(ESI);
  e_.popReg(EBX);
  e_.leave();
  e_.ret();

  e_.byte(kTrailerTag);
  for (auto& [classIndex, code] : f_.handlers) {
    e_.byte(kOpHandler);
    bigEndian(e_, uint32_t(classIndex), 2);
    bigEndian(e_, uint32_t(code) - e_.here(), 4);
  }
  for (int32_t slot : f_.stringSlots) e_.byte(kOpString), bigEndian(e_, uint32_t(slot), 2);
  for (int32_t slot : f_.objectSlots) e_.byte(kOpObject), bigEndian(e_, uint32_t(slot), 2);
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
  return slot;
}

Local& CodeGen::declareLocal(const std::string& name, const Type& type, Pos pos, int32_t offset, bool byRef) {
  std::string key = foldName(name);
  if (findLocal(name)) diags_.error(pos, "'" + name + "' is already declared in this routine");
  Local& local = f_.scopes.back()[key];
  local = {name, type, offset ? offset : allocSlot(type), byRef};
  if (!offset && type.isArray()) f_.arraySlots.push_back({local.offset, type});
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

namespace {
int32_t nextTemp(std::vector<int32_t>& pool, size_t& depth, const std::function<int32_t()>& make) {
  if (depth == pool.size()) pool.push_back(make());
  return pool[depth++];
}
} // namespace

int32_t CodeGen::stringTemp() {
  return nextTemp(f_.stringTemps, f_.stringDepth, [&] { return allocSlot({Base::String}); });
}
int32_t CodeGen::objectTemp() {
  return nextTemp(f_.objectTemps, f_.objectDepth, [&] { return allocSlot({Base::Object}); });
}
int32_t CodeGen::wordTemp() {
  return nextTemp(f_.wordTemps, f_.wordDepth, [&] { return allocSlot({Base::Integer}); });
}

void CodeGen::marker() {
  e_.byte(0xEB);
  if (f_.inHandler) {
    e_.byte(3), e_.byte(kTrailerTag), e_.byte(kOpNoHandlers);
  } else {
    e_.byte(2), e_.byte(kTrailerTag);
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

void CodeGen::releaseSlot(int32_t offset, bool string) {
  e_.push(at(EBP, offset));
  callNoMarker(string ? "RuntimeUnlockString" : "RuntimeUnlockObject", 4);
}

int32_t CodeGen::park(int32_t slot, bool string) {
  e_.xchg(EAX, at(EBP, slot));
  e_.pushReg(EAX);
  callNoMarker(string ? "RuntimeUnlockString" : "RuntimeUnlockObject", 4);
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
