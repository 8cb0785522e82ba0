/* parser.h: the front end's syntax analysis: one source file of a project into its units. Errors
** are reported to the diagnostics and parsing goes on at the next line; after an error the tree
** holds what could be read (a block whose first line was broken may lack its condition). */
#pragma once
#include <cstdint>

#include "compiler/front/ast.h"
#include "compiler/front/diagnostics.h"

namespace velt::lang {

/* How deep blocks and expressions may nest, counted together; deeper input is reported as
** "nesting is too deep" and the rest of the file is skipped. */
constexpr int kMaxNesting = 256;

/* Parses project.files[file] and appends its units to project.units; errors go to diags. Never
** crashes and never loops on any bytes. */
void parseFile(Project& project, uint32_t file, Diagnostics& diags);

} // namespace velt::lang
