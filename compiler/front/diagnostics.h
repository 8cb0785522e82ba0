/* diagnostics.h: the errors a compilation reports, each at a source position, printed as
** "file:line:col: error: message". Reporting never stops the caller; it checks failed() at the
** end of a phase. A cap keeps a broken file from flooding the output. */
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "compiler/front/ast.h"

namespace velt::lang {

class Diagnostics {
public:
  explicit Diagnostics(const Project& project) : project_(project) {}

  void error(Pos pos, const std::string& message);
  bool failed() const { return count_ > 0; }
  int count() const { return count_; }
  /* Every error reported so far, one per line, in report order. */
  void print(std::ostream& out) const;
  const std::vector<std::string>& lines() const { return lines_; }

  static constexpr int kMaxErrors = 50;

private:
  const Project& project_;
  std::vector<std::string> lines_;
  int count_ = 0;
};

} // namespace velt::lang
