// The unhandled-exception text: compiled constant 4 with "%1" replaced, the shipped text when a
// program loaded no constant 4, and a loaded constant taken as it is.
#include <gtest/gtest.h>

#include <string>

#include "objects/exceptions/exception_message.h"

namespace {

velt::Settings withConstants(int count, const std::string& fourth) {
  velt::Settings s;
  for (int i = 0; i < count; ++i) s.constants.push_back(i == 4 ? fourth : "constant " + std::to_string(i));
  return s;
}

} // namespace

TEST(UnhandledExceptionText, ReplacesEveryPlaceholder) {
  struct Case {
    std::string constant, className, text;
  } cases[] = {
      {"An exception of class %1 was not handled.\rThe application must shut down.", "NilObjectException",
       "An exception of class NilObjectException was not handled.\rThe application must shut down."},
      {"%1", "typeMismatchException", "typeMismatchException"},
      {"%1 and %1%1.", "E", "E and EE."},
      {"no placeholder", "E", "no placeholder"},
      {"%%1 %2 %", "E", "%E %2 %"},
      {"%1!", "%1", "%1!"},  // the inserted name is not searched again
      {"class %1", "", "class "},
      {"", "E", ""},  // a program that loaded an empty constant 4 gets an empty text
  };
  for (const Case& c : cases)
    EXPECT_EQ(velt::unhandledExceptionText(withConstants(5, c.constant), c.className), c.text) << c.constant;
}

TEST(UnhandledExceptionText, ShippedTextWithoutConstantFour) {
  for (int count : {0, 4}) {
    EXPECT_EQ(velt::unhandledExceptionText(withConstants(count, ""), "OutOfBoundsException"),
              "An exception of class OutOfBoundsException was not handled.\rThe application must shut down.")
        << count;
  }
  EXPECT_EQ(velt::unhandledExceptionText(withConstants(12, "%1?"), "X"), "X?");
}
