// The object routines as compiled code reaches them: through the routine table, with the lock and
// unlock routines called the way compiled code calls them, checked casts from compiled code with a
// handler, and deferred class members resolved against built-in classes.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>

#include "library/failure_hooks.h"
#include "loader/loader.h"
#include "loader/relocentry.h"
#include "objects/objects.h"
#include "tests/target/compiled_code.h"

namespace {

/* Pushes the argument, calls, and pops the same stack slot back, as compiled code does. */
ObjectBase* callAndPopArgument(void* routine, ObjectBase* argument) {
  // The pop reads back the slot the push made, which shows whether the routine changed it, and
  // also balances the stack. The operands sit in ESI, EBX and EDI because a called routine
  // preserves these; EAX, ECX and EDX may change and are listed as clobbered. Registers also keep
  // the operands independent of ESP, which moves with the push.
  ObjectBase* popped;
  asm volatile("pushl %[arg]\n\t"
               "call *%[fn]\n\t"
               "popl %[out]"
               : [out] "=D"(popped)
               : [arg] "S"(argument), [fn] "b"(routine)
               : "eax", "ecx", "edx", "memory", "cc");
  return popped;
}

} // namespace

TEST(ObjectRoutines, BoundInTheRoutineTable) {
  struct Case {
    const char* name;
    void* routine;
  } cases[] = {
      {"RuntimeNewObject", reinterpret_cast<void*>(&RuntimeNewObject)},
      {"RuntimeLockObject", reinterpret_cast<void*>(&RuntimeLockObject)},
      {"RuntimeUnlockObject", reinterpret_cast<void*>(&RuntimeUnlockObject)},
      {"RuntimeProjectObject", reinterpret_cast<void*>(&RuntimeProjectObject)},
      {"RuntimePictureReference", reinterpret_cast<void*>(&RuntimePictureReference)},
      {"RuntimeObjectIsa", reinterpret_cast<void*>(&RuntimeObjectIsa)},
      {"RuntimeCheckCast", reinterpret_cast<void*>(&RuntimeCheckCast)},
      {"FindVTableCode", reinterpret_cast<void*>(&FindVTableCode)},
      {"FindInterfaceVTableCode", reinterpret_cast<void*>(&FindInterfaceVTableCode)},
      {"RuntimeFindHookCode", reinterpret_cast<void*>(&RuntimeFindHookCode)},
  };
  for (const Case& c : cases) {
    const RelocEntry* e = velt::findRelocEntry(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    // Compares addresses, so the table has to lead to this very routine and not to a wrapper
    // around it.
    EXPECT_EQ(e->code, c.routine) << c.name;
  }
}

TEST(ObjectRoutines, LockAndUnlockLeaveTheirArgumentSlot) {
  CreateApplicationClass();
  ObjectBase* o = CreateInstance(&runtimeExceptionClass);
  // The rows work on one object and build on each other, so their order matters: from 1 the count
  // goes to 2, 3, 2 and 1. The two null rows leave it at 1 and have to hand the null back.
  struct Case {
    void* routine;
    ObjectBase* argument;
    int32_t countAfter;
  } cases[] = {
      {reinterpret_cast<void*>(&RuntimeLockObject), o, 2},
      {reinterpret_cast<void*>(&RuntimeLockObject), o, 3},
      {reinterpret_cast<void*>(&RuntimeUnlockObject), o, 2},
      {reinterpret_cast<void*>(&RuntimeUnlockObject), o, 1},
      {reinterpret_cast<void*>(&RuntimeLockObject), nullptr, 1},
      {reinterpret_cast<void*>(&RuntimeUnlockObject), nullptr, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(callAndPopArgument(c.routine, c.argument), c.argument);
    EXPECT_EQ(o->refCount, c.countAfter);
  }
  // The last reference: the slot still holds the (now freed) address, as compiled code expects.
  EXPECT_EQ(callAndPopArgument(reinterpret_cast<void*>(&RuntimeUnlockObject), o), o);
}

namespace {

ObjectBase* gCaught;

/* cast(instance, class index): a compiled routine that calls RuntimeCheckCast and returns 0, or 1
** from its handler for class index 1 ("IllegalCastException"), leaving the caught exception in
** gCaught. */
class CastRoutine {
public:
  CastRoutine() {
    using namespace velt::x86;
    Emitter e;
    velt::test::Routine r(e, 1);
    // Arguments are pushed from right to left: the class index at EBP + 12 first, then the
    // instance at EBP + 8.
    e.pushMem(EBP, 12);
    e.pushMem(EBP, 8);
    // Calling through a register needs only the absolute address. A relative call would depend on
    // where the finished bytes are placed, which is not known while they are emitted.
    e.movRegImm(EAX, uint32_t(uintptr_t(&RuntimeCheckCast)));
    e.callReg(EAX);
    // Directly after the call, so it stands at the address the call returns to; the stack is
    // cleaned up only after it.
    r.marker();
    e.addRegImm(ESP, 8);
    velt::test::catchingTail(e, r, 1, &gCaught);
    // The block holds the code that operator() runs, so it has to live as long as the CastRoutine.
    code_ = std::make_unique<velt::test::CodeBlock>(e.bytes());
  }
  int32_t operator()(ObjectBase* instance, int32_t classIndex) const {
    return reinterpret_cast<int32_t(__cdecl*)(ObjectBase*, int32_t)>(code_->entry())(instance, classIndex);
  }

private:
  std::unique_ptr<velt::test::CodeBlock> code_;
};

} // namespace

TEST(ObjectRoutines, CheckCastRaisesIntoCompiledCode) {
  CreateApplicationClass();
  ObjectDefinition* table[] = {&runtimeExceptionClass, &illegalCastExceptionClass, &nilObjectExceptionClass};
  ObjectDefinition** oldTable = gClassDefinitions;
  int32_t oldCount = gClassCount;
  // Class indexes are looked up in this table: 0 is the runtime exception, 1 the illegal cast and
  // 2 the nil object. The table is local to the test, so the old one has to be put back before the
  // test returns.
  gClassDefinitions = table;
  gClassCount = 3;
  velt::InternalCheckHook oldHook = velt::gInternalCheckHook;
  // Static, because a lambda without captures, which a plain function pointer requires, can still
  // reach it. It is set to zero separately since a static is initialised only once, even if the
  // test is repeated.
  static int checks;
  checks = 0;
  velt::gInternalCheckHook = [](const char*) { ++checks; };
  ObjectBase* nilException = CreateInstance(&nilObjectExceptionClass);
  ObjectBase* base = CreateInstance(&runtimeExceptionClass);
  // An instance passes for its own class and for the one it derives from, so nilException passes
  // for 2 and 0 but not for 1. A base object is no nil exception and raises for 2. Null passes for
  // any index, even 7, which is outside the table.
  struct Case {
    ObjectBase* instance;
    int32_t classIndex;
    bool raises;
  } cases[] = {
      {nilException, 0, false}, {nilException, 2, false}, {nullptr, 2, false}, {nullptr, 7, false},
      {base, 2, true},          {nilException, 1, true},  {base, 7, true},
  };
  CastRoutine cast;
  // Taken after the instances exist, so that the later comparison concerns only the three
  // exceptions raised. Each is freed by the unlock in the loop.
  int32_t live = gActiveObjectCount;
  for (const Case& c : cases) {
    gCaught = nullptr;
    EXPECT_EQ(cast(c.instance, c.classIndex), c.raises ? 1 : 0) << c.classIndex;
    if (!c.raises) continue;
    ASSERT_NE(gCaught, nullptr) << c.classIndex;
    EXPECT_EQ(gCaught->classDef, &illegalCastExceptionClass);
    EXPECT_EQ(gCaught->refCount, 1);  // the handler's only
    RuntimeUnlockObject(gCaught);
  }
  EXPECT_EQ(gActiveObjectCount, live);
  // Index 7 occurs twice, but the null instance passes without a complaint; only the base object's
  // cast reports it.
  EXPECT_EQ(checks, 1);  // the class index outside the table
  // Casting takes no reference, neither when it succeeds nor when it raises.
  EXPECT_EQ(nilException->refCount, 1);
  RuntimeUnlockObject(nilException);
  RuntimeUnlockObject(base);
  velt::gInternalCheckHook = oldHook;
  gClassDefinitions = oldTable;
  gClassCount = oldCount;
}

namespace {

// These two serve as addresses to compare; the test does not call them.
int32_t VELT_CDECL widthGetter(ObjectBase*, int32_t) { return 0; }
void VELT_CDECL widthSetter(ObjectBase*, int32_t, int32_t) {}

} // namespace

TEST(DeferredReferences, MembersOfBuiltinClasses) {
  CreateApplicationClass();
  // The classes are registered below and not taken back, so they have to outlive the test; locals
  // would leave dangling pointers in the list.
  static ObjectDefinition widgetBase{}, widget{};
  widgetBase.className = "TestWidgetBase";
  widget.className = "TestWidget";
  widget.super = &widgetBase;
  // The reader and writer are made-up numbers that are compared and not called. They differ from
  // method to method, so a wrong match shows up by its value.
  auto method = [](const char* link, uintptr_t reader, uintptr_t writer) {
    auto* m = new ObjectMethod{};
    m->linkSpec = link;
    m->decl.reader.toc = reinterpret_cast<CodeAddress>(reader);
    m->decl.writer.toc = reinterpret_cast<CodeAddress>(writer);
    return m;
  };
  widgetBase.methods = method("Inherited", 0x90, 0x91);
  widget.methods = method("Other", 0x70, 0x71);
  // Second in the list, so finding it means walking past "Other".
  widget.methods->next = method("doThing", 0x80, 0x81);
  widget.instance = new InstanceVariable{};
  widget.instance->fieldName = "Width";
  widget.instance->getter = widthGetter;
  widget.instance->setter = widthSetter;
  addIntrinsicClass(&widgetBase);
  addIntrinsicClass(&widget);

  // The first letter picks the part, then come the class, an exclamation mark and the member: M
  // gives a method's reader and W its writer, G a variable's getter and S its setter. Case does
  // not count in the names, so "Wtestwidget!DOTHING" finds TestWidget, passes "Other", matches
  // "doThing" and gives 0x81. The kinds do not mix: G with a method and M with a variable both
  // give null, as does an unknown letter such as X.
  struct Case {
    const char* name;
    void* resolved;
  } cases[] = {
      {"MTestWidget!doThing", reinterpret_cast<void*>(0x80)},
      {"Wtestwidget!DOTHING", reinterpret_cast<void*>(0x81)},
      {"MTestWidget!Other", reinterpret_cast<void*>(0x70)},
      {"GTestWidget!width", reinterpret_cast<void*>(&widthGetter)},
      {"STESTWIDGET!Width", reinterpret_cast<void*>(&widthSetter)},
      {"MTestWidget!Inherited", nullptr},  // only the class's own members
      {"MTestWidgetBase!Inherited", reinterpret_cast<void*>(0x90)},
      {"GTestWidget!doThing", nullptr},
      {"MTestWidget!Width", nullptr},
      {"XTestWidget!doThing", nullptr},
      {"MNoSuchClass!doThing", nullptr},
      {"MdoThing", nullptr},  // a global plug-in method; none are registered
      {"M!doThing", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(getPluginRoutineToc(c.name), c.resolved) << c.name;
}
