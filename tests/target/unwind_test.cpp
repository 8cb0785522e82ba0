// The unwinder inside this process: compiled routines built with the emitter call through a
// runtime frame that holds a cleanup record and a structured-exception record; an exception that
// nothing handles (in a child process); and the memory checks the walk relies on.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "loader/shutdown.h"
#include "objects/exceptions/exceptions.h"
#include "objects/exceptions/runtime_cleanup.h"
#include "platform/memory_access.h"
#include "tests/target/compiled_code.h"

namespace {

using namespace velt::x86;
using velt::test::CodeBlock;
using velt::test::Routine;

int cleanupsRun;
ObjectBase* caught;

void noteCleanup(void*) noexcept { ++cleanupsRun; }

uintptr_t exceptionListHead() {
  uintptr_t head;
  asm volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}
void setExceptionListHead(uintptr_t head) { asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

/* Never called: the record only has to look like one. */
EXCEPTION_DISPOSITION __cdecl neverHandles(EXCEPTION_RECORD*, void*, CONTEXT*, void*) { return ExceptionContinueSearch; }

/* A runtime frame that calls compiled code: it holds a cleanup record and a structured-exception
** record, and takes both down again when the call returns. */
int32_t __cdecl callThroughRuntime(void* routine) {
  velt::RuntimeCleanup cleanup(noteCleanup, nullptr);
  struct {
    uintptr_t next;
    void* handler;
  } record = {exceptionListHead(), reinterpret_cast<void*>(neverHandles)};
  setExceptionListHead(uintptr_t(&record));
  int32_t result = reinterpret_cast<int32_t(__cdecl*)()>(routine)();
  setExceptionListHead(record.next);
  return result;
}

/* A handler that hands the caught exception to the test and makes the routine return id. */
void catchInto(Emitter& e, Routine& r, int32_t id) {
  r.handler(0);
  e.movRegMem(EAX, EBP, Routine::local(0));
  e.movAbsReg(uint32_t(uintptr_t(&caught)), EAX);
  e.movMemImm(EBP, Routine::local(0), 0);
  e.movRegImm(EAX, uint32_t(id));
}

/* outer(runtime routine, middle): calls the runtime routine with middle, which calls inner,
** which raises a "NilObjectException". Outer always has a handler (returns 1); middle has one
** (returns 2) when asked. */
struct Program {
  Emitter e;
  Label outer, middle, inner;

  explicit Program(bool middleCatches) {
    e.place(inner);
    {
      Routine r(e, 1);
      e.movRegImm(EAX, uint32_t(uintptr_t(&RuntimeNilObject)));
      e.callReg(EAX);
      r.marker();
      e.movRegImm(EAX, 4);  // not reached
      r.finish();
    }
    e.place(middle);
    {
      Routine r(e, 1);
      e.callLabel(inner);
      r.marker();
      Label done;
      e.movRegImm(EAX, 3);  // not reached
      e.jmp(done);
      if (middleCatches) catchInto(e, r, 2);
      e.place(done);
      r.finish();
    }
    e.place(outer);
    {
      Routine r(e, 1);
      e.pushMem(EBP, 12);
      e.movRegMem(EAX, EBP, 8);
      e.callReg(EAX);
      r.marker();
      e.addRegImm(ESP, 4);
      Label done;
      e.jmp(done);
      catchInto(e, r, 1);
      e.place(done);
      r.finish();
    }
  }
};

/* The handlers name class index 0: "RuntimeException". */
class UnwindThroughRuntime : public ::testing::Test {
protected:
  void SetUp() override {
    CreateApplicationClass();
    savedTable_ = gClassDefinitions;
    savedCount_ = gClassCount;
    gClassDefinitions = table_;
    gClassCount = 1;
    cleanupsRun = 0;
    caught = nullptr;
  }
  void TearDown() override {
    gClassDefinitions = savedTable_;
    gClassCount = savedCount_;
  }

private:
  ObjectDefinition* table_[1] = {&runtimeExceptionClass};
  ObjectDefinition** savedTable_ = nullptr;
  int32_t savedCount_ = 0;
};

} // namespace

TEST_F(UnwindThroughRuntime, RecordsOfPassedRuntimeFramesRunOnce) {
  struct Case {
    bool middleCatches;
    int32_t result;   // which routine caught it
    int cleanupsRun;  // the runtime frame was discarded
  } cases[] = {{false, 1, 1}, {true, 2, 0}};
  for (const Case& c : cases) {
    cleanupsRun = 0;
    Program program(c.middleCatches);
    CodeBlock code(program.e.bytes());
    int32_t live = gActiveObjectCount;
    uintptr_t exceptionList = exceptionListHead();

    auto outer = reinterpret_cast<int32_t(__cdecl*)(void*, void*)>(code.at(program.outer));
    EXPECT_EQ(outer(reinterpret_cast<void*>(callThroughRuntime), code.at(program.middle)), c.result);

    EXPECT_EQ(cleanupsRun, c.cleanupsRun) << c.middleCatches;
    velt::runCleanupsBelow(UINTPTR_MAX);  // nothing may be left registered
    EXPECT_EQ(cleanupsRun, c.cleanupsRun) << c.middleCatches;
    EXPECT_EQ(exceptionListHead(), exceptionList) << c.middleCatches;
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(caught->classDef, &nilObjectExceptionClass);
    EXPECT_EQ(caught->refCount, 1);  // only the handler's: the creation reference went with it
    RuntimeUnlockObject(caught);
    EXPECT_EQ(gActiveObjectCount, live);
  }
}

namespace {

/* Says on standard error that the shutdown tasks ran. */
struct ReportingShutdownTask : runShutdownTask {
  ~ReportingShutdownTask() override { std::fputs("shutdown task ran\n", stderr); }
};

std::string fileText(const char* path) {
  std::string text;
  if (FILE* f = std::fopen(path, "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(char(c));
    std::fclose(f);
  }
  return text;
}

} // namespace

// Raised from runtime code with no compiled code above it: nothing handles it. The process shows
// the message (this program loaded no constant 4), runs the shutdown tasks and exits with 0.
TEST(UnhandledException, MessageShutdownTasksAndExitCode) {
  CreateApplicationClass();
  const char* log = "unhandled_messages.log";
  std::remove(log);
  SetEnvironmentVariableA("VELT_MSGBOX_LOG", log);
  EXPECT_EXIT(
      {
        new ReportingShutdownTask;
        RaiseOutOfBoundsException();
      },
      ::testing::ExitedWithCode(0), "shutdown task ran");
  SetEnvironmentVariableA("VELT_MSGBOX_LOG", nullptr);
  EXPECT_EQ(fileText(log), "An exception of class OutOfBoundsException was not handled.\rThe application must shut down.\n");
  std::remove(log);
}

TEST(MemoryAccess, PagesOfEveryAccess) {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const uintptr_t page = info.dwPageSize;
  auto* base = static_cast<uint8_t*>(VirtualAlloc(nullptr, 4 * page, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_NE(base, nullptr);
  ASSERT_NE(VirtualAlloc(base, page, MEM_COMMIT, PAGE_READWRITE), nullptr);
  ASSERT_NE(VirtualAlloc(base + page, page, MEM_COMMIT, PAGE_READONLY), nullptr);
  ASSERT_NE(VirtualAlloc(base + 2 * page, page, MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD), nullptr);
  const uintptr_t p0 = uintptr_t(base), p1 = p0 + page, p2 = p1 + page, p3 = p2 + page;  // p3 only reserved

  struct Case {
    uintptr_t address;
    size_t count;
    bool read, write;
  } cases[] = {
      {p0, 4, true, true},           {p1 - 4, 8, true, false}, {p1, 4, true, false},
      {p2 - 4, 8, false, false},     {p2, 4, false, false},    {p3, 4, false, false},
      {0, 4, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(velt::canRead(c.address, c.count), c.read) << c.address - p0;
    EXPECT_EQ(velt::canWrite(c.address, c.count), c.write) << c.address - p0;
  }
  EXPECT_EQ(velt::readableLength(p0 + 8, 3 * page), 2 * page - 8);
  EXPECT_EQ(velt::writableLength(p0 + 8, 3 * page), page - 8);
  EXPECT_EQ(velt::readableBlockLength(p0 + 100), page - 100);  // one access: page 0 alone
  EXPECT_EQ(velt::readableBlockLength(p1), page);
  EXPECT_EQ(velt::readableBlockLength(p2), 0u);
  VirtualFree(base, 0, MEM_RELEASE);
}
