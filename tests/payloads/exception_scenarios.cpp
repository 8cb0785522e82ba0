/* exception_scenarios.cpp: payloads that raise language exceptions: handlers up the call chain and
** their class tests, handlers switched off at a call site, what unwinding releases (counted through
** extra references the payload keeps), the unhandled-exception message and the end exception. */
#include <optional>

#include "loader/settings.h"
#include "tests/payloads/routine.h"
#include "tests/payloads/scenario.h"

namespace velt::test {

namespace {

using namespace x86;

/* The class table every payload here describes. */
enum ClassIndex : int16_t {
  kRuntimeException,
  kNilObjectException,
  kOutOfBoundsException,
  kEndException,
  kQuitRequest,  // the payload's own subclass of "EndException"
};

const std::string kShippedConstant = "An exception of class %1 was not handled.\rThe application must shut down.";

/* A payload whose entry routine starts the runtime with its project description. */
struct ExceptionProgram : Program {
  explicit ExceptionProgram(const std::optional<std::string>& constantFour) : description(describe(constantFour)) {
    w.setProjectDescription(description);
  }

  /* The project description: the class table above, and a settings record when constant 4 is
  ** given. */
  uint32_t describe(const std::optional<std::string>& constantFour) {
    std::vector<uint32_t> classes;
    for (const char* name : {"RuntimeException", "NilObjectException", "OutOfBoundsException", "EndException"})
      classes.push_back(words({1, literal(name)}, {1}));
    classes.push_back(words({0, 24, literal("QuitRequest"), uint32_t(kEndException), 0, 0, 0, 0, 0, 0, 0}, {2}));
    std::vector<uint32_t> objects;
    if (constantFour) {
      Settings settings;
      settings.constants = {"", "", "", "", *constantFour};
      std::string stream = writeSettings(settings);
      uint32_t record = words({4, 0, uint32_t(stream.size())}, {});
      w.data().append(stream);
      objects.push_back(record);
    }
    return projectDescription(classes, objects);
  }

  /* The entry routine's first step. */
  void runtimeInit() {
    pushData(description);
    call("RuntimeInit");
    e.addRegImm(ESP, 4);
  }

  /* The entry routine: starts the runtime, calls routine (which may raise), traces "after". */
  void entryCalling(Label& routine) {
    Routine entry(e, 1);
    runtimeInit();
    e.callLabel(routine);
    entry.marker();
    trace("after");
    entry.finish();
  }

  /* A call of a runtime routine taking no arguments, then its marker. */
  void callRaising(Routine& r, const std::string& routine, std::initializer_list<uint8_t> ops = {}) {
    call(routine);
    r.marker(ops);
  }

  /* EAX: a string made at run time, owned. */
  void newString() {
    pushData(literal("cd"));
    pushData(literal("ab"));
    call("RuntimeAddString");
    e.addRegImm(ESP, 8);
  }
  /* EAX: a new instance, owned. */
  void newObject(ClassIndex cls) {
    e.pushImm(uint32_t(cls));
    call("RuntimeNewObject");
    e.addRegImm(ESP, 4);
  }

  /* A global variable. */
  uint32_t global() { return w.allocData(4); }
  void loadGlobal(Reg r, uint32_t at) { w.addCodeDataReference(e.movRegAbs(r, at)); }
  void storeGlobal(uint32_t at, Reg r) { w.addCodeDataReference(e.movAbsReg(at, r)); }

  /* Takes one more reference to the string or object in EAX, kept in a new global; EAX is kept
  ** (the lock routines are called the way compiled code calls them). */
  uint32_t keepReference(const char* lockRoutine) {
    uint32_t at = global();
    e.pushReg(EAX);
    call(lockRoutine);
    e.popReg(EAX);
    storeGlobal(at, EAX);
    return at;
  }
  void releaseGlobal(uint32_t at, const char* unlockRoutine) {
    w.addCodeDataReference(e.pushAbs(at));
    call(unlockRoutine);
    e.addRegImm(ESP, 4);
  }

  /* Traces "what: N" with the reference count of the string or object in the global (the count
  ** is the first word of both). */
  void traceCount(const std::string& what, uint32_t at) {
    Label done;
    loadGlobal(EAX, at);
    e.movRegMem(EAX, EAX, 0);
    for (int count = 0; count <= 2; ++count) {
      Label next;
      e.cmpRegImm(EAX, count);
      e.jcc(JNE, next);
      trace(what + ": " + std::to_string(count));
      e.jmp(done);
      e.place(next);
    }
    trace(what + ": more");
    e.place(done);
  }

  /* A handler of r for cls: traces "caught in <where>" when the caught object passes the test for
  ** expected, releases it, and goes on at done. */
  void catchHere(Routine& r, ClassIndex cls, ClassIndex expected, const std::string& where, Label& done) {
    Label other;
    r.handler(cls);
    e.pushImm(uint32_t(expected));
    e.pushMem(EBP, Routine::local(0));
    call("RuntimeObjectIsa");
    e.addRegImm(ESP, 8);
    e.testAlAl();
    e.jcc(JE, other);
    trace("caught in " + where);
    e.jmp(done);
    e.place(other);
    trace("caught another object in " + where);
    e.place(done);
    e.pushMem(EBP, Routine::local(0));
    call("RuntimeUnlockObject");
    e.addRegImm(ESP, 4);
    e.movMemImm(EBP, Routine::local(0), 0);
  }

  const uint32_t description;
};

/* entry -> a -> b -> c; c raises a "NilObjectException"; a has a handler for handlerClass. */
PayloadBlocks caughtAbove(ClassIndex handlerClass) {
  ExceptionProgram p(kShippedConstant);
  Label a, b, c;
  p.entryCalling(a);
  p.e.place(a);
  {
    Routine r(p.e, 1);
    p.e.callLabel(b);
    r.marker();
    p.trace("a resumed");
    Label done;
    p.e.jmp(done);
    p.catchHere(r, handlerClass, kNilObjectException, "a", done);
    r.finish();
  }
  p.e.place(b);
  {
    Routine r(p.e, 1);
    p.e.callLabel(c);
    r.marker();
    p.trace("b resumed");
    r.finish();
  }
  p.e.place(c);
  {
    Routine r(p.e, 1);
    p.trace("raising");
    p.callRaising(r, "RuntimeNilObject");
    p.trace("c resumed");
    r.finish();
  }
  return p.finish();
}

/* entry -> a -> b -> c (c raises). b would catch, but its call of c switches its handlers off;
** b's string local is still released, and a catches. */
PayloadBlocks ignoredHandlers() {
  ExceptionProgram p(kShippedConstant);
  uint32_t kept = 0;
  Label a, b, c;
  p.entryCalling(a);
  p.e.place(b);
  {
    Routine r(p.e, 2);
    r.stringLocal(1);
    p.newString();
    p.e.movMemReg(EBP, Routine::local(1), EAX);
    kept = p.keepReference("RuntimeLockString");
    p.e.callLabel(c);
    r.marker({Routine::kIgnoreHandlers});
    Label done;
    p.e.jmp(done);
    p.catchHere(r, kRuntimeException, kNilObjectException, "b", done);
    r.finish();
  }
  p.e.place(a);
  {
    Routine r(p.e, 1);
    p.e.callLabel(b);
    r.marker();
    Label done;
    p.e.jmp(done);
    p.catchHere(r, kRuntimeException, kNilObjectException, "a", done);
    p.traceCount("string local of b", kept);
    p.releaseGlobal(kept, "RuntimeUnlockString");
    r.finish();
  }
  p.e.place(c);
  {
    Routine r(p.e, 1);
    p.trace("raising");
    p.callRaising(r, "RuntimeNilObject");
    r.finish();
  }
  return p.finish();
}

/* entry -> a -> b -> c(string, object); c raises with a handler of its own that must not apply to
** its own raise. Every string and object that b and c hold (c's result slot among them), and the
** two arguments, carry one extra reference kept in a global: after the unwinding each must have
** exactly that one left. b's result slot holds a string record: not an object, so it must not be
** released as one. */
PayloadBlocks releasesOnce() {
  ExceptionProgram p(kShippedConstant);
  struct Kept {
    const char* what;
    const char* unlock;
    uint32_t global;
  };
  std::vector<Kept> kept;
  auto keep = [&](const char* what, bool isString) {
    kept.push_back({what, isString ? "RuntimeUnlockString" : "RuntimeUnlockObject",
                    p.keepReference(isString ? "RuntimeLockString" : "RuntimeLockObject")});
  };
  uint32_t slotRecord = p.global();
  p.w.putData32(slotRecord, p.literal("not an object"));
  p.w.addDataDataPointer(slotRecord);

  Label a, b, c;
  p.entryCalling(a);
  p.e.place(b);
  {
    Routine r(p.e, 3);
    r.stringLocal(1);
    r.objectLocal(2);
    p.loadGlobal(EAX, slotRecord);
    p.e.movMemReg(EBP, Routine::local(0), EAX);
    p.newString();
    p.e.movMemReg(EBP, Routine::local(1), EAX);
    keep("string local", true);
    p.newObject(kRuntimeException);
    p.e.movMemReg(EBP, Routine::local(2), EAX);
    keep("object local", false);
    p.newObject(kRuntimeException);
    keep("object argument", false);
    p.e.pushReg(EAX);  // second argument, 4 bytes above the first
    p.newString();
    keep("string argument", true);
    p.e.pushReg(EAX);
    p.e.callLabel(c);
    r.marker({Routine::kStringArgument, 0, Routine::kObjectArgument, 4});
    p.trace("b resumed");
    r.finish();
  }
  p.e.place(c);
  {
    Routine r(p.e, 2);
    r.stringLocal(1);
    p.newString();
    p.e.movMemReg(EBP, Routine::local(1), EAX);
    keep("string local of the raiser", true);
    p.newObject(kRuntimeException);
    p.e.movMemReg(EBP, Routine::local(0), EAX);
    keep("object in the raiser's result slot", false);
    p.trace("raising");
    p.callRaising(r, "RuntimeNilObject");
    Label done;
    p.e.jmp(done);
    p.catchHere(r, kRuntimeException, kNilObjectException, "c", done);
    r.finish();
  }
  p.e.place(a);
  {
    Routine r(p.e, 1);
    p.e.callLabel(b);
    r.marker();
    Label done;
    p.e.jmp(done);
    p.catchHere(r, kRuntimeException, kNilObjectException, "a", done);
    for (const Kept& k : kept) p.traceCount(k.what, k.global);
    p.traceCount("string in b's result slot", slotRecord);
    for (const Kept& k : kept) p.releaseGlobal(k.global, k.unlock);
    r.finish();
  }
  return p.finish();
}

/* How the entry routine raises, through a routine it calls. */
enum class Raise { kNilObject, kNewObject, kNilReference };

PayloadBlocks unhandled(const std::optional<std::string>& constantFour, Raise how, ClassIndex cls) {
  ExceptionProgram p(constantFour);
  Label a;
  p.entryCalling(a);
  p.e.place(a);
  Routine r(p.e, 2);
  r.objectLocal(1);
  p.trace("raising");
  if (how == Raise::kNilObject) {
    p.callRaising(r, "RuntimeNilObject");
  } else {
    if (how == Raise::kNewObject) p.newObject(cls);
    else p.e.xorRegReg(EAX, EAX);
    p.e.movMemReg(EBP, Routine::local(1), EAX);
    p.e.pushReg(EAX);
    p.callRaising(r, "RuntimeRaiseException");
    p.e.addRegImm(ESP, 4);
  }
  p.trace("a resumed");
  r.finish();
  return p.finish();
}

PayloadBlocks reraiseReturns() {
  ExceptionProgram p(kShippedConstant);
  Routine entry(p.e, 1);
  p.runtimeInit();
  p.trace("before");
  p.callRaising(entry, "RuntimeReraiseException");
  p.trace("after");
  entry.finish();
  return p.finish();
}

Expect shown(std::vector<std::string> trace, std::vector<std::string> messages) {
  Expect x;
  x.trace = std::move(trace);
  x.messages = std::move(messages);
  return x;
}

/* The shipped text's two lines for a class. */
std::vector<std::string> notHandled(const std::string& className) {
  return {"An exception of class " + className + " was not handled.", "The application must shut down."};
}

} // namespace

std::vector<Scenario> exceptionScenarios() {
  return {
      {"exception_caught_above", [] { return caughtAbove(kNilObjectException); },
       shown({"raising", "caught in a", "after"}, {})},
      {"handler_for_superclass", [] { return caughtAbove(kRuntimeException); },
       shown({"raising", "caught in a", "after"}, {})},
      {"handler_for_other_class", [] { return caughtAbove(kOutOfBoundsException); },
       shown({"raising"}, notHandled("NilObjectException"))},
      {"handlers_ignored_at_call", ignoredHandlers,
       shown({"raising", "caught in a", "string local of b: 1", "after"}, {})},
      {"unwinding_releases_once", releasesOnce,
       shown({"raising", "caught in a", "string local: 1", "object local: 1", "object argument: 1",
              "string argument: 1", "string local of the raiser: 1", "object in the raiser's result slot: 1",
              "string in b's result slot: 1", "after"},
             {})},
      {"unhandled_nil_object", [] { return unhandled(kShippedConstant, Raise::kNilObject, kRuntimeException); },
       shown({"raising"}, notHandled("NilObjectException"))},
      {"unhandled_own_text", [] { return unhandled("Stopped: %1 (%1)", Raise::kNewObject, kRuntimeException); },
       shown({"raising"}, {"Stopped: RuntimeException (RuntimeException)"})},
      {"unhandled_without_constant", [] { return unhandled(std::nullopt, Raise::kNewObject, kOutOfBoundsException); },
       shown({"raising"}, notHandled("OutOfBoundsException"))},
      {"raise_nil_reference", [] { return unhandled(kShippedConstant, Raise::kNilReference, kRuntimeException); },
       shown({"raising"}, notHandled("NilObjectException"))},
      {"end_exception_silent", [] { return unhandled(kShippedConstant, Raise::kNewObject, kEndException); },
       shown({"raising"}, {})},
      {"end_exception_subclass", [] { return unhandled(kShippedConstant, Raise::kNewObject, kQuitRequest); },
       shown({"raising"}, notHandled("QuitRequest"))},
      {"reraise_returns", reraiseReturns, shown({"before", "after"}, {})},
  };
}

} // namespace velt::test
