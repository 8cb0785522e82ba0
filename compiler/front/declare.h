/* declare.h: the declaration pass: from the syntax tree to the Program the code generator reads
** (classes, layouts, method tables, the Main routine). Errors go to diags; the Program is complete
** enough to keep checking bodies even when some declarations were wrong. */
#pragma once
#include "compiler/front/diagnostics.h"
#include "compiler/front/types.h"

namespace velt::lang {

void declare(const Project& project, Program& program, Diagnostics& diags);
/* A written type as a value type; unknown names are reported and read as Integer. */
Type resolveType(const TypeRef& ref, Program& program, Diagnostics& diags);

} // namespace velt::lang
