/* exception_message.cpp: building the unhandled-exception message (see exception_message.h).
** A program that loaded constant 4 gets exactly that text, even an empty one. */
#include "objects/exceptions/exception_message.h"

namespace velt {

namespace {

constexpr int32_t kUnhandledConstant = 4;

} // namespace

std::string unhandledExceptionText(const Settings& settings, std::string_view className) {
  std::string_view text = settings.constants.size() > size_t(kUnhandledConstant)
                              ? compiledConstant(settings, kUnhandledConstant)
                              : kDefaultUnhandledText;
  std::string out;
  size_t at = 0;
  for (size_t mark; (mark = text.find("%1", at)) != std::string_view::npos; at = mark + 2)
    out.append(text.substr(at, mark - at)).append(className);
  return out.append(text.substr(at));
}

} // namespace velt
