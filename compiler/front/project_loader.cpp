/* project_loader.cpp: reading source files. Folder entries are taken in byte order of their names
** so a project compiles the same on every machine; only regular files ending in ".velt" count. */
#include "compiler/front/project_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace velt::lang {
namespace {

namespace fs = std::filesystem;

bool readSource(const fs::path& path, Project& project, std::string& ioError) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ioError = "cannot read " + path.string();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  project.files.push_back(SourceFile{path.string(), text.str()});
  return true;
}

} // namespace

bool loadProject(const std::string& path, Project& project, std::string& ioError) {
  std::error_code error;
  if (!fs::is_directory(path, error)) {
    if (fs::is_regular_file(path, error)) return readSource(path, project, ioError);
    ioError = "cannot read " + path + ": no such file or folder";
    return false;
  }
  std::vector<fs::path> sources;
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".velt" && it->is_regular_file(error)) sources.push_back(it->path());
  }
  if (error) {
    ioError = "cannot read the folder " + path + ": " + error.message();
    return false;
  }
  if (sources.empty()) {
    ioError = "the folder " + path + " holds no .velt file";
    return false;
  }
  std::sort(sources.begin(), sources.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  for (const fs::path& source : sources) {
    if (!readSource(source, project, ioError)) return false;
  }
  return true;
}

} // namespace velt::lang
