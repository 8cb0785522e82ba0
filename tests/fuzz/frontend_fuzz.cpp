// Fuzz target: arbitrary bytes as a source file, parsed and the tree printed, then compiled whole.
// The compiler must end on any input without a crash, a read out of bounds or deep recursion, keep
// its errors bounded, and leave a tree the printer can walk whatever errors it reported.
#include <cstdlib>
#include <string>

#include <sstream>

#include "compiler/front/ast_dump.h"
#include "compiler/compile.h"
#include "compiler/front/parser.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velt::lang;
  Project project;
  project.files.push_back(SourceFile{"fuzz.velt", std::string(reinterpret_cast<const char*>(data), size)});
  Diagnostics diags(project);
  parseFile(project, 0, diags);
  check(diags.lines().size() <= size_t(Diagnostics::kMaxErrors) + 1);
  // Every unit starts on a line of the text: at most one line per line-end byte, plus the last.
  int32_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n' || data[i] == '\r';
  for (const Unit& unit : project.units) check(unit.pos.line >= 1 && unit.pos.line <= lines && unit.pos.col >= 1);
  std::string dump = dumpProject(project);
  check(project.units.empty() || dump.front() == '(');
  // The checker and the code generator see every tree that parsed without errors.
  velt::PayloadBlocks blocks;
  std::ostringstream errors;
  bool compiled = compileSource("fuzz.velt", project.files[0].text, blocks, errors);
  check(compiled == errors.str().empty());
  return 0;
}
