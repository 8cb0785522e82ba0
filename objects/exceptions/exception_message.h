/* exception_message.h: the text shown when no routine handles an exception: compiled constant 4
** of the settings stream with every "%1" replaced by the exception's class name, or the shipped
** text when the program loaded no constant 4. */
#pragma once
#include <string>
#include <string_view>

#include "loader/settings.h"

namespace velt {

/* Compiled constant 4 of the shipped application; used when a program loaded fewer constants. */
inline constexpr std::string_view kDefaultUnhandledText =
    "An exception of class %1 was not handled.\rThe application must shut down.";

/* Every "%1" of the text replaced, left to right; the inserted name is not searched again. */
std::string unhandledExceptionText(const Settings& settings, std::string_view className);

} // namespace velt
