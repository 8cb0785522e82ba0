/* number_format.h: picture formatting of a Double. A picture is one of up to three ";"-separated
** fields (positive, negative, zero) made of "#" and "0" digit places, ".", ",", "%", signs, an
** exponent marker and backslash-escaped bytes; "Scientific" stands for "-#.000000E+". */
#pragma once
#include <string>
#include <string_view>

namespace velt {

/* value written by formatSpec with the given decimal and thousands separators. Digit places
** before the decimal point take every integer digit the number has; "0" places beyond the
** digits write "0", "#" places nothing. A backslash as the last byte writes nothing. */
std::string formatNumber(double value, std::string_view formatSpec, std::string_view decimal,
                         std::string_view thousands);

} // namespace velt
