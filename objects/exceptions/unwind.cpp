/* unwind.cpp: the exception unwinder: it walks the frame-pointer chain upward, reading and writing
** only memory the memory map allows; a return address followed by a call-site marker leads into
** the compiled routine that owns the next frame. No C++ exception leaves the unwinder. */
#include <windows.h>

#include <string>
#include <string_view>

#include "library/strings/string_routines.h"
#include "loader/shutdown.h"
#include "loader/tasks.h"
#include "objects/exceptions/exception_message.h"
#include "objects/exceptions/exceptions.h"
#include "objects/arrays/runtime_array.h"
#include "objects/exceptions/runtime_cleanup.h"
#include "objects/exceptions/unwind_tables.h"
#include "platform/lock.h"
#include "platform/memory_access.h"
#include "platform/msgbox.h"

namespace velt {

namespace {

using unwind::Operation;
using unwind::OperationList;

/* A caller's frame further above than this ends the walk: the chain is broken, or it leads
** through native code that keeps no frame pointer. */
constexpr uintptr_t kMaxFrameDistance = 4096;
/* Saved frame pointer, return address, first argument. */
constexpr size_t kFrameHead = 12;

uintptr_t wordAt(uintptr_t address) { return *reinterpret_cast<const uintptr_t*>(address); }

/* Empties a stack slot and returns what it held; 0 when the slot cannot be written. The slot is
** emptied before anything is released, so that nothing can release it twice. */
uintptr_t takeSlot(uintptr_t address) {
  if (!canWrite(address, sizeof(uintptr_t))) return 0;
  uintptr_t held = wordAt(address);
  *reinterpret_cast<uintptr_t*>(address) = 0;
  return held;
}

void releaseString(uintptr_t slot) { RuntimeUnlockString(reinterpret_cast<stringStorage*>(takeSlot(slot))); }
void releaseObject(uintptr_t slot) { RuntimeUnlockObject(reinterpret_cast<ObjectBase*>(takeSlot(slot))); }
void releaseArray(uintptr_t slot, int32_t family) { releaseArrayHolder(reinterpret_cast<RuntimeArray*>(takeSlot(slot)), family); }

/* Whether p is a live instance. Only the list is read, under its lock, never p itself. */
bool isLiveObject(uintptr_t p) {
  enterMemoryCriticalSection();
  bool live = false;
  for (ObjectBase* o = activeObjectList; o && !live; o = o->nextObject) live = uintptr_t(o) == p;
  leaveMemoryCriticalSection();
  return live;
}

/* A routine's result slot, 4 bytes below its frame pointer, holds its object result or a caught
** exception, or anything at all in a routine that returns no object: only a live instance found
** there is released. */
void releaseResultSlot(uintptr_t frame) {
  uintptr_t held = takeSlot(frame - 4);
  if (isLiveObject(held)) RuntimeUnlockObject(reinterpret_cast<ObjectBase*>(held));
}

/* A compiled routine as the walk visits it: the call's arguments lie 8 bytes above its callee's
** frame pointer, its locals around its own. */
struct Visit {
  ObjectBase* exception;
  uintptr_t calleeFrame;
  uintptr_t frame;
  bool handlersApply;
};

/* Carries out one operation; true when it is a handler that accepts the exception. */
bool apply(const Operation& op, Visit& visit) {
  uintptr_t arguments = visit.calleeFrame + 8;
  switch (op.kind) {
  case Operation::kReleaseStringArgument:
    releaseString(arguments + uintptr_t(op.offset));
    return false;
  case Operation::kReleaseObjectArgument:
    releaseObject(arguments + uintptr_t(op.offset));
    return false;
  case Operation::kIgnoreHandlers:
    visit.handlersApply = false;
    return false;
  case Operation::kHandler:
    return visit.handlersApply && RuntimeObjectIsa(visit.exception, op.classIndex);
  case Operation::kReleaseStringLocal:
    releaseString(visit.frame + uintptr_t(op.offset));
    return false;
  case Operation::kReleaseObjectLocal:
    releaseObject(visit.frame + uintptr_t(op.offset));
    return false;
  case Operation::kReleaseArrayLocal:
    releaseArray(visit.frame + uintptr_t(op.offset), op.family);
    return false;
  }
  return false;
}

/* Runs the marker's operations from `operations`, then the routine's trailer; returns the handler
** code of the first handler that accepts the exception, or 0 once everything listed is released. */
uintptr_t examineRoutine(Visit& visit, const uint8_t* operations, const uint8_t* end) {
  Operation op;
  OperationList marker(OperationList::kCallSite, operations, end);
  while (marker.next(op)) apply(op, visit);
  if (const uint8_t* trailer = marker.after() ? unwind::trailerOperations(marker.after(), end) : nullptr) {
    OperationList list(OperationList::kTrailer, trailer, end);
    while (list.next(op))
      if (apply(op, visit)) return op.handler;
  }
  releaseResultSlot(visit.frame);
  return 0;
}

/* Where an exception is caught: the frame of the handler's routine and the handler's code. */
struct Catch {
  uintptr_t frame = 0;
  uintptr_t code = 0;
};

/* The walk from `frame` upward. False when it ends without a handler. */
bool findHandler(ObjectBase* exception, uintptr_t frame, RaisedBy raisedBy, Catch& found) {
  for (bool first = true;; first = false) {
    if (!canRead(frame, kFrameHead)) return false;
    uintptr_t caller = wordAt(frame), returnAddress = wordAt(frame + 4);
    size_t readable = readableBlockLength(returnAddress);
    if (readable < 4) return false;
    const auto* code = reinterpret_cast<const uint8_t*>(returnAddress);
    if (const uint8_t* operations = unwind::callSiteOperations(code, code + readable)) {
      Visit visit{exception, frame, caller, !(first && raisedBy == RaisedBy::kCompiledCode)};
      if (uintptr_t handler = examineRoutine(visit, operations, code + readable)) {
        found = {caller, handler};
        return true;
      }
    }
    if (caller <= frame || caller - frame > kMaxFrameDistance) return false;
    frame = caller;
  }
}

/* Unlinks the structured-exception records of the frames being discarded: those below frame. */
void dropExceptionRecordsBelow(uintptr_t frame) {
  uintptr_t record;
  asm volatile("movl %%fs:0, %0" : "=r"(record));
  while (record < frame && canRead(record, sizeof record)) record = wordAt(record);
  asm volatile("movl %0, %%fs:0" : : "r"(record) : "memory");
}

/* Everything the handler's routine expects on entry, except the registers: the discarded frames
** are cleaned up and the exception sits in the routine's result slot, whose previous object is
** released. False when that slot cannot take it. */
bool prepareHandler(ObjectBase* exception, const Catch& at) {
  runCleanupsBelow(at.frame);
  releaseResultSlot(at.frame);
  if (!canWrite(at.frame - 4, sizeof(uintptr_t))) return false;
  *reinterpret_cast<ObjectBase**>(at.frame - 4) = exception;
  dropExceptionRecordsBelow(at.frame);
  return true;
}

/* Makes frame the frame pointer and continues at code. The stack pointer stays where it is: the
** handler code resets it from the frame pointer. */
[[noreturn]] void continueAt(uintptr_t frame, uintptr_t code) {
  asm volatile("movl %0, %%ebp\n\t"
               "jmp *%1"
               :
               : "a"(frame), "c"(code)
               : "memory");
  __builtin_unreachable();
}

thread_local UnhandledThreadEnd tThreadEnd;

/* No handler: the message (not for "EndException" itself); then on the main thread the shutdown
** tasks and exit code 0, on another thread the main thread is asked to end the application (its
** shutdown tasks run there) and this thread ends. */
[[noreturn]] void endUnhandled(ObjectBase* exception) noexcept {
  try {
    if (exception->classDef != &endExceptionClass) {
      const Settings& settings = programSettings();
      const velt::string& name = exception->classDef->className;
      std::string text = unhandledExceptionText(settings, std::string_view(name.CString(), size_t(name.Length())));
      hostMessageBox(text.c_str(), messageCaption(settings), MB_OK);
    }
    if (tThreadEnd) {
      SignalShutdown();
      tThreadEnd(exception);
    }
    runShutdownAll();
  } catch (...) {
  }
  ExitProcess(0);
}

} // namespace

void setUnhandledThreadEnd(UnhandledThreadEnd end) { tThreadEnd = end; }

void unwindException(ObjectBase* exception, uintptr_t frame, RaisedBy raisedBy) {
  if (!exception) exception = CreateInstance(&nilObjectExceptionClass);
  Catch at;
  bool caught = false;
  try {
    caught = findHandler(exception, frame, raisedBy, at) && prepareHandler(exception, at);
  } catch (...) {
    caught = false;
  }
  if (caught) continueAt(at.frame, at.code);
  endUnhandled(exception);
}

} // namespace velt
