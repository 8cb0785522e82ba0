/* startup_scenarios.cpp: payloads that start the runtime: the application's own application class
** with an "Open" handler, a module object built at start-up, the event loop ending at once when no
** window exists, and payloads whose classes cannot be built, refused before any handler runs. */
#include "tests/payloads/scenario.h"

namespace velt::test {

namespace {

using namespace x86;

/* A payload describing its classes and project objects, whose entry routine calls RuntimeInit and
** RuntimeRun and traces when RuntimeRun has returned. */
struct StartupProgram : Program {
  /* A routine of (one object argument) that traces text. */
  uint32_t tracingRoutine(const std::string& text) {
    uint32_t at = e.here();
    prologue();
    trace(text);
    epilogue();
    return at;
  }

  /* The entry routine, placed after the routines already emitted. */
  void entry(uint32_t description) {
    w.setProjectDescription(description);
    w.setEntry(e.here());
    prologue();
    pushData(description);
    call("RuntimeInit");
    e.addRegImm(ESP, 4);
    call("RuntimeRun");
    trace("run returned");
    epilogue();
  }
};

/* Class 0 is the built-in "Application"; class 1 the application's own, handling "Open"; class 2 a
** module whose constructor traces; project object 1 is an instance of it in a global variable. */
PayloadBlocks openHandler() {
  StartupProgram p;
  uint32_t open = p.tracingRoutine("open");
  uint32_t constructor = p.tracingRoutine("module constructed");
  uint32_t application = p.words({1, p.literal("Application")}, {1});
  // kind 0, size, name, super, no lifecycle, not an interface, no interfaces or methods,
  // one handler (name, code, hook id), no menu handlers, no method table
  uint32_t app = p.words({0, 28, p.literal("App"), 0, 0, 0, 0, 0, 1, p.literal("Open"), open, 0, 0, 0},
                         {2, 9}, {10});
  uint32_t module = p.words({0, 24, p.literal("Module1"), uint32_t(-1), 1, constructor, 0, 0, 0, 0, 0, 0, 0},
                            {2}, {5});
  uint32_t global = p.w.allocData(4);
  uint32_t instance = p.words({5, 2, global}, {2});
  p.entry(p.projectDescription({application, app, module}, {instance}));
  return p.finish();
}

PayloadBlocks badSuperIndex() {
  StartupProgram p;
  uint32_t open = p.tracingRoutine("open");
  uint32_t application = p.words({1, p.literal("Application")}, {1});
  uint32_t app = p.words({0, 28, p.literal("App"), 7, 0, 0, 0, 0, 1, p.literal("Open"), open, 0, 0, 0},
                         {2, 9}, {10});
  p.entry(p.projectDescription({application, app}, {}));
  return p.finish();
}

PayloadBlocks unknownClassName() {
  StartupProgram p;
  uint32_t reference = p.words({1, p.literal("NoSuchClass")}, {1});
  p.entry(p.projectDescription({reference}, {}));
  return p.finish();
}

Expect expect(std::vector<std::string> trace, std::vector<std::string> messages, int exitCode) {
  Expect x;
  x.trace = std::move(trace);
  x.messages = std::move(messages);
  x.exitCode = exitCode;
  return x;
}

const std::string kFail = "The application could not be loaded because ";

} // namespace

std::vector<Scenario> startupScenarios() {
  return {
      {"startup_open_handler", openHandler, expect({"module constructed", "open", "run returned"}, {}, 0)},
      {"startup_bad_super_index", badSuperIndex,
       expect({}, {kFail + "its class record 1 refers to the class index 7, outside its class table of 2 entries."}, 1)},
      {"startup_unknown_class", unknownClassName,
       expect({}, {kFail + "the class NoSuchClass could not be found."}, 1)},
  };
}

} // namespace velt::test
