/* diagnostics.cpp: formatting and collecting compilation errors. */
#include "compiler/front/diagnostics.h"

namespace velt::lang {

void Diagnostics::error(Pos pos, const std::string& message) {
  ++count_;
  // Errors past the cap are still counted but no longer stored, so lines_ holds at most 51
  // entries: 50 errors and the closing notice.
  if (count_ > kMaxErrors) return;
  // Without a matching file, the error is placed at "<project>".
  std::string file = pos.file < project_.files.size() ? project_.files[pos.file].path : "<project>";
  lines_.push_back(file + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.col) + ": error: " + message);
  if (count_ == kMaxErrors) lines_.push_back(file + ": error: too many errors; stopping here");
}

void Diagnostics::print(std::ostream& out) const {
  for (const std::string& line : lines_) out << line << '\n';
}

} // namespace velt::lang
