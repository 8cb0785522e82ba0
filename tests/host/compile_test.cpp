/* compile_test.cpp: what the compiler reports about programs that are wrong: type errors, unknown
** names, calls that do not fit, misplaced statements, broken class declarations. Each case is a
** whole file and the exact diagnostics for it, several per run, in source order within a phase. */
#include <gtest/gtest.h>

#include <sstream>

#include "compiler/compile.h"

namespace {

struct Case {
  const char* source;
  const char* errors;
};

TEST(Compile, ReportsEveryErrorWithItsPosition) {
  const Case cases[] = {
      {"Module M\n"
         "  Sub Main()\n"
         "    Dim i As Integer = \"x\"\n"
         "    Trace nothing\n"
         "    Dim s As String = 1 + \"a\"\n"
         "    Foo 1\n"
         "  End Sub\n"
         "End Module\n",
       "t.velt:3:24: error: a String cannot be used as an Integer\n"
         "t.velt:4:11: error: unknown name 'nothing'\n"
         "t.velt:5:25: error: '+' cannot be applied to an Integer and a String\n"
         "t.velt:6:5: error: unknown name 'Foo'\n"},
      {"Module M\n"
         "  Sub Main()\n"
         "    Trace Str(Twice(1, 2))\n"
         "    Exit For\n"
         "    Return 5\n"
         "  End Sub\n"
         "  Function Twice(x As Integer) As Integer\n"
         "    Return\n"
         "  End Function\n"
         "End Module\n",
       "t.velt:3:15: error: 'Twice' does not take 2 argument(s)\n"
         "t.velt:4:5: error: 'Exit For' is not inside a For loop\n"
         "t.velt:5:5: error: a Sub returns no value\n"
         "t.velt:8:5: error: this Function must return an Integer\n"},
      {"Interface Shape\n"
         "  Function Area() As Double\n"
         "End Interface\n"
         "Class Sq Implements Shape\n"
         "End Class\n"
         "Class A Inherits B\n"
         "End Class\n"
         "Class B Inherits A\n"
         "End Class\n"
         "Module M\n"
         "  Const K = 3\n"
         "  Sub Main()\n"
         "    K = 4\n"
         "    Dim q As Shape = New Shape\n"
         "    Dim b As Boolean = 1\n"
         "  End Sub\n"
         "End Module\n",
       "t.velt:8:18: error: 'B' inherits from itself\n"
         "t.velt:4:1: error: 'Sq' does not implement 'Shape.Area' with the same parameters\n"
         "t.velt:13:5: error: 'K' is a constant\n"
         "t.velt:14:26: error: 'Shape' cannot be created with New\n"
         "t.velt:15:24: error: an Integer cannot be used as a Boolean\n"},
      {"Class C\n"
         "  X As Integer\n"
         "  Shared Sub S()\n"
         "    X = 1\n"
         "  End Sub\n"
         "End Class\n"
         "Module M\n"
         "  Sub Helper()\n"
         "  End Sub\n"
         "End Module\n",
       "t.velt:1:1: error: the project has no Sub Main() in a module\n"
         "t.velt:4:5: error: this needs an instance: it cannot be used in a Shared method or a module\n"},
      {"Module M\n"
         "  Sub Main()\n"
         "    Dim a(3) As Integer\n"
         "    a(1, 2) = 3\n"
         "    a = a\n"
         "    Raise \"text\"\n"
         "    Dim o As Object\n"
         "    o.Nothing\n"
         "  End Sub\n"
         "End Module\n",
       "t.velt:4:5: error: this array has 1 dimension(s), not 2\n"
         "t.velt:5:5: error: arrays cannot be assigned; use Redim, Append or a loop\n"
         "t.velt:6:11: error: Raise needs a RuntimeException or a subclass of it\n"
         "t.velt:8:7: error: 'Object' has no property 'Nothing'\n"},
      {"Class App Inherits Application\n"
         "  Sub Open(x As Integer)\n"
         "  End Sub\n"
         "End Class\n"
         "Window W\n"
         "  Title = \"x\"\n"
         "  Colour = 3\n"
         "  Control Date D1\n"
         "  End Control\n"
         "  Sub KeyDown(Key As String)\n"
         "  End Sub\n"
         "End Window\n",
       "t.velt:2:3: error: the event 'Open' is handled by a Sub Open()\n"
         "t.velt:10:3: error: the event 'KeyDown' is handled by a Function KeyDown(Key As String) As Boolean\n"
         "t.velt:8:3: error: 'Date' is not a control class\n"
         "t.velt:7:3: error: 'Colour' is not a property of Window\n"},
      {"Picture Logo\n"
         "  File = \"no-such-picture.bmp\"\n"
         "  Size = 3\n"
         "End Picture\n",
       "t.velt:3:3: error: a picture has the properties File and Transparent\n"},
      {"Picture Logo\n"
         "  File = \"no-such-picture.bmp\"\n"
         "End Picture\n"
         "Window W\n"
         "  Sub Open()\n"
         "    Logo = Nil\n"
         "  End Sub\n"
         "End Window\n",
       "t.velt:6:5: error: 'Logo' names a window, a menu item or a picture and cannot be assigned\n"
         "t.velt:2:3: error: the picture file no-such-picture.bmp cannot be used: it cannot be read\n"},
  };
  for (const Case& c : cases) {
    velt::PayloadBlocks blocks;
    std::ostringstream errors;
    EXPECT_FALSE(velt::lang::compileSource("t.velt", c.source, blocks, errors)) << c.source;
    EXPECT_EQ(errors.str(), c.errors) << c.source;
  }
}

} // namespace
