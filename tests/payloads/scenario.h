/* scenario.h: test payloads assembled by hand, each with what running it must show: the lines of
** trace.log, the messages the runtime shows, the exit code, and the ways it is run (loose files,
** packed program). mkpayload writes a scenario's loose files and its expect.txt. */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "compiler/payload_writer.h"
#include "compiler/x86.h"

namespace velt::test {

/* An entry routine under construction, with helpers for the common sequences. */
struct Program {
  PayloadWriter w;
  x86::Emitter e;

  uint32_t literal(const std::string& text) { return w.addStringLiteral(text); }
  void pushData(uint32_t dataOffset) { w.addCodeDataReference(e.pushImm(dataOffset)); }
  void call(const std::string& routine) { w.addCallSite(routine, e.callOpen()); }
  void trace(const std::string& text, const std::string& routine = "lineTrace") {
    pushData(literal(text));
    call(routine);
    e.addRegImm(x86::ESP, 4);
  }
  void prologue() {
    e.pushReg(x86::EBP);
    e.movRegReg(x86::EBP, x86::ESP);
  }
  void epilogue() {
    e.movRegReg(x86::ESP, x86::EBP);
    e.popReg(x86::EBP);
    e.ret();
  }
  PayloadBlocks finish() {
    w.code() = e.bytes();
    return w.build();
  }
};

struct Expect {
  std::vector<std::string> trace;     // lines of trace.log; none means no file
  std::vector<std::string> messages;  // message box texts, in order
  int exitCode = 0;
  bool loose = true, packed = true;
  std::string removeFile;  // loose file to delete after writing (a missing file)
  int truncate = 0;        // bytes to cut from the end of the packed program
};

struct Scenario {
  const char* name;
  std::function<PayloadBlocks()> build;
  Expect expect;
};

/* Every scenario: those of the loader, of start-up (startup_scenarios.cpp) and of exceptions
** (exception_scenarios.cpp). */
const std::vector<Scenario>& scenarios();
std::vector<Scenario> startupScenarios();
std::vector<Scenario> exceptionScenarios();

} // namespace velt::test
