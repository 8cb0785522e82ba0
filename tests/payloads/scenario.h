/* scenario.h: test payloads assembled by hand, each with what running it must show: the lines of
** trace.log, the messages the runtime shows, the exit code, and the ways it is run (loose files,
** packed program). mkpayload writes a scenario's loose files and its expect.txt. */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "compiler/payload/payload_writer.h"
#include "compiler/codegen/x86.h"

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
  /* Words in the data block; data and code list the entries that are data or code addresses. */
  uint32_t words(const std::vector<uint32_t>& values, const std::vector<size_t>& data,
                 const std::vector<size_t>& code = {}) {
    uint32_t at = w.allocData(uint32_t(4 * values.size()));
    for (size_t i = 0; i < values.size(); ++i) w.putData32(at + uint32_t(4 * i), values[i]);
    for (size_t i : data) w.addDataDataPointer(at + uint32_t(4 * i));
    for (size_t i : code) w.addDataCodePointer(at + uint32_t(4 * i));
    return at;
  }
  /* The project description: the class table and the project objects, as record addresses. */
  uint32_t projectDescription(const std::vector<uint32_t>& classes, const std::vector<uint32_t>& objects) {
    std::vector<uint32_t> table;
    std::vector<size_t> pointers;
    for (const std::vector<uint32_t>* records : {&classes, &objects}) {
      table.push_back(uint32_t(records->size()));
      for (uint32_t record : *records) {
        pointers.push_back(table.size());
        table.push_back(record);
      }
    }
    return words(table, pointers);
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
