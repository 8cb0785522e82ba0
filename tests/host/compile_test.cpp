/* compile_test.cpp: what the compiler reports about programs that are wrong: type errors, unknown
** names, calls that do not fit, misplaced statements, broken class declarations. Each case is a
** whole file and the exact diagnostics for it, several per run, in source order within a phase. */
#include <gtest/gtest.h>

#include <sstream>

#include "compiler/compile.h"

namespace {

// One program and what the compiler must say about it. Both members point to string literals, so a
// row owns nothing and the table can be extended without any cleanup.
struct Case {
  // The whole file as the compiler receives it. The newline that ends each piece gives the line
  // numbers, so adding or removing a line shifts the positions expected below it. A hex escape
  // swallows every hex digit after it: "\xBFModule" works because M is not one, while a letter
  // from A to F there would need a split literal.
  const char* source;
  // The complete diagnostics in the form file:line:column: error: text, each ended by a newline.
  // Lines and columns count from 1: in "    Dim i As Integer = \"x\"" the opening quote is the
  // 24th character, hence 3:24. A long message may span two literals, and then only the last one
  // carries the newline.
  const char* errors;
};

// Silence is checked as well as the messages. Function F has no Return and draws no error,
// although a bare Return in Twice does. CAF\xC3\x89 finds the variable declared as caf\xC3\xA9, so
// names match without regard to case outside ASCII too. The programs with a window need no Sub
// Main.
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
         "    Dim s() As String\n"
         "    a = s\n"
         "    Raise \"text\"\n"
         "    Dim o As Object\n"
         "    o.Nothing\n"
         "    Dim b(2) As Integer = F()\n"
         "  End Sub\n"
         "  Function F() As Integer()\n"
         "  End Function\n"
         "End Module\n",
       "t.velt:4:5: error: this array has 1 dimension(s), not 2\n"
         "t.velt:6:9: error: a String() cannot be used as an Integer()\n"
         "t.velt:7:11: error: Raise needs a RuntimeException or a subclass of it\n"
         "t.velt:9:7: error: 'Object' has no property 'Nothing'\n"
         "t.velt:10:9: error: an array with bounds takes no initial value\n"},
      // Constructors: a base that needs arguments must get them; Super.Constructor belongs in one.
      {"Class A\n"
         "  Sub Constructor(n As Integer)\n"
         "  End Sub\n"
         "End Class\n"
         "Class B Inherits A\n"
         "  Sub Constructor()\n"
         "  End Sub\n"
         "  Sub Other()\n"
         "    Super.Constructor(1)\n"
         "  End Sub\n"
         "End Class\n"
         "Module M\n"
         "  Sub Main()\n"
         "    Dim a As New A\n"
         "  End Sub\n"
         "End Module\n",
       "t.velt:6:3: error: this constructor must call Super.Constructor with the arguments of 'A''s constructor\n"
         "t.velt:9:11: error: Super.Constructor can only be called in a constructor\n"
         "t.velt:14:14: error: New A needs the arguments of its constructor\n"},
      // Variants take the other operand's kind; two Variants or a Variant and an array do not mix.
      {"Module M\n"
         "  Sub Main()\n"
         "    Dim v, w As Variant\n"
         "    Dim n() As Integer\n"
         "    Trace v + \" \" + Str(v * 2)\n"
         "    Trace v + w\n"
         "    Dim x As Integer = v + n\n"
         "  End Sub\n"
         "End Module\n",
       "t.velt:6:13: error: '+' cannot be applied to a Variant and a Variant; convert one of the Variants first\n"
         "t.velt:7:26: error: '+' cannot be applied to a Variant and an Integer()\n"},
      // A UTF-8 file: its names and literals must fit the program's code page.
      {"\xEF\xBB\xBFModule M\n"
         "  Sub Main()\n"
         "    Dim caf\xC3\xA9 As String = \"\xE2\x86\x92\"\n"
         "    Trace CAF\xC3\x89\n"
         "    Dim \xCE\xA9 As Integer\n"
         "  End Sub\n"
         "End Module\n",
       "t.velt:3:27: error: this string holds a character (U+2192) that the program's code page, Windows-1252, "
         "cannot hold\n"
         "t.velt:5:9: error: this name holds a character (U+03A9) that the program's code page, Windows-1252, cannot "
         "hold\n"},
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
      {"Window W\n"
         "  Control CheckBox Box\n"
         "  End Control\n"
         "  Binding Box To Nothing As enablingBinder\n"
         "  Binding Box.getCheckedAction To Box(2) As Date\n"
         "  Binding Box To Box As Nowhere\n"
         "End Window\n",
       "t.velt:4:18: error: 'Nothing' is not a control of 'W'\n"
         "t.velt:5:35: error: 'Box(2)' is not a control of 'W'\n"
         "t.velt:5:45: error: the binder 'Date' does not implement bindingInterface\n"
         "t.velt:6:25: error: 'Nowhere' is not a class\n"},
      {"Window W\n"
         "  Control CheckBox Box\n"
         "  End Control\n"
         "  Binding Box Box As enablingBinder\n"
         "  Binding Box To Box\n"
         "End Window\n",
       "t.velt:4:15: error: expected 'To' after the binding's source\n"
         "t.velt:5:21: error: expected 'As' and the binder's class after the binding's target\n"},
  };
  // The checks in this loop are EXPECTs, so a case that fails does not keep the later ones from
  // running.
  for (const Case& c : cases) {
    // Made anew for each case, like the error stream below, so that neither output nor messages of
    // one program can leak into the next comparison.
    velt::PayloadBlocks blocks;
    std::ostringstream errors;
    // The first argument is only the name that prefixes each diagnostic; the text itself comes
    // from memory. A false result is required as well as messages, since a caller may look at the
    // result alone. The source is printed on failure because the rows have no names.
    EXPECT_FALSE(velt::lang::compileSource("t.velt", c.source, blocks, errors)) << c.source;
    // The whole text is compared, so an extra, missing, reordered or reworded diagnostic fails, as
    // does a follow-up error caused by an earlier one. Changing a message in the compiler means
    // changing it here.
    EXPECT_EQ(errors.str(), c.errors) << c.source;
  }
}

} // namespace
