/* compile.h: a project from source to payload: load the files, parse, declare, generate.
** Errors are printed as "file:line:col: error: message"; nothing is produced when any occurs. */
#pragma once
#include <ostream>
#include <string>

#include "compiler/payload/payload_writer.h"

namespace velt::lang {

/* False (after printing the errors) when the project cannot be read or has errors. */
bool compileProject(const std::string& path, PayloadBlocks& blocks, std::ostream& errors);

/* The same for source text held in memory (tests, fuzzing): one file named `name`. */
bool compileSource(const std::string& name, const std::string& text, PayloadBlocks& blocks, std::ostream& errors);

} // namespace velt::lang
