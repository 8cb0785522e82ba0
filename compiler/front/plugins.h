/* plugins.h: the plug-in libraries a project names ("Plugin "file.dll"" lines): each library's
** bytes, carried into the payload's plug-in list, and the classes its description lists, made
** known to the checker like built-in classes whose members the runtime resolves once the plug-ins
** are loaded ("!" references). The description is a text file beside the library with the same
** name and the extension .vpd (docs/language.md gives its form). */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "compiler/front/ast.h"
#include "compiler/front/diagnostics.h"
#include "compiler/front/types.h"

namespace velt::lang {

/* Reads every library the project names and its description, and adds the description's classes
** to program; errors go to diags. */
void addPlugins(const Project& project, Program& program, Diagnostics& diags);

/* Reads one description (its text) into program; false with the line and reason on the first
** line it cannot read. */
bool readPluginDescription(std::string_view text, Program& program, std::string& why);

} // namespace velt::lang
