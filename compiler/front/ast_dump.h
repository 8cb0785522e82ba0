/* ast_dump.h: a compact S-expression text of a syntax tree, for tests and debugging. Expressions
** print as (op operands…), blocks as [statement …], members and units as (kind name …); a missing
** expression (left by a parse error) prints as "?". */
#pragma once
#include <string>

#include "compiler/front/ast.h"

namespace velt::lang {

std::string dumpExpr(const Expr* expr);
std::string dumpBlock(const Block& block);
std::string dumpUnit(const Unit& unit);
/* Every unit of the project, one per line. */
std::string dumpProject(const Project& project);

} // namespace velt::lang
