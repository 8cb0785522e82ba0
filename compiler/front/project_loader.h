/* project_loader.h: reading a project's sources from disk into Project::files: one .velt file, or
** every *.velt file of a folder in sorted name order. */
#pragma once
#include <string>

#include "compiler/front/ast.h"

namespace velt::lang {

/* Appends the sources at path to project.files. False, with ioError saying why, when the path or
** one of its files cannot be read, or a folder holds no .velt file. */
bool loadProject(const std::string& path, Project& project, std::string& ioError);

} // namespace velt::lang
