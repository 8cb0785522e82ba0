/* compile.cpp: the phases in order. Syntax errors stop before declarations are read; errors in
** declarations do not stop the bodies from being checked, so one run reports as much as it can. */
#include "compiler/compile.h"

#include "compiler/codegen/codegen.h"
#include "compiler/front/declare.h"
#include "compiler/front/parser.h"
#include "compiler/front/project_loader.h"

namespace velt::lang {

namespace {

bool compile(Project& project, PayloadBlocks& blocks, std::ostream& errors) {
  Diagnostics diags(project);
  for (uint32_t file = 0; file < project.files.size(); ++file) parseFile(project, file, diags);
  Program program;
  if (!diags.failed()) {  // the bodies are checked even when some declarations were wrong
    declare(project, program, diags);
    CodeGen(program, diags).generate(blocks);
  }
  diags.print(errors);
  return !diags.failed();
}

} // namespace

bool compileProject(const std::string& path, PayloadBlocks& blocks, std::ostream& errors) {
  Project project;
  std::string ioError;
  if (!loadProject(path, project, ioError)) {
    errors << path << ": error: " << ioError << '\n';
    return false;
  }
  return compile(project, blocks, errors);
}

bool compileSource(const std::string& name, const std::string& text, PayloadBlocks& blocks, std::ostream& errors) {
  Project project;
  project.files.push_back({name, text});
  return compile(project, blocks, errors);
}

} // namespace velt::lang
