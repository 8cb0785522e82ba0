// Front end: source text to syntax tree, checked through the tree's S-expression dump. Tables cover
// expressions and precedence, each statement form, unit and member declarations, and the error
// messages and recovery of broken sources; a last table covers loading sources from disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compiler/front/ast_dump.h"
#include "compiler/front/parser.h"
#include "compiler/front/project_loader.h"

namespace {

using namespace velt::lang;

// Result of one parse, kept together because the tests check both halves: the dump of the tree and
// the report of errors. A fresh one is made for every table row, so no units or messages carry
// over from one source to the next.
struct Parsed {
  // Holds the source text in files and the parsed tree in units, so the tree can be dumped for as
  // long as this object lives.
  Project project;
  // Reported messages in report order, one string per error; empty after a clean parse.
  std::vector<std::string> errors;
};

// Parses source as the only file of out.project and leaves the tree and the messages in out.
// Expects a fresh Parsed: the parse is for file index 0, so a second call on the same object would
// append its text at index 1 and parse the first text again.
void parseSource(Parsed& out, const std::string& source) {
  // The file is added before the parse because parseFile finds it by its index in project.files.
  // The name given here is the prefix of the positions in the expected messages, as in
  // "t.velt:3:9".
  out.project.files.push_back(SourceFile{"t.velt", source});
  Diagnostics diags(out.project);
  parseFile(out.project, 0, diags);
  // The messages are copied out here because diags ends with this function while out lives on.
  out.errors = diags.lines();
}

// Puts a newline after every line, the last included, so an empty list gives "" and one error
// gives "message\n". Comparing the result with "" therefore checks for a clean parse and also
// prints the unexpected messages when it fails.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

/* The dump of the statements of body, parsed as the body of a Sub. */
std::string bodyDump(const std::string& body) {
  Parsed parsed;
  // The newline after body ends its last line, so a body that finishes in a comment or a one-line
  // If cannot swallow the End Sub that follows.
  parseSource(parsed, "Module M\nSub S()\n" + body + "\nEnd Sub\nEnd Module\n");
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
  // function that returns a string.
  EXPECT_EQ(joined(parsed.errors), "") << body;
  // Guards the indexing below, since the check above does not stop the function. The placeholder
  // differs from the expected dumps in the table, which start with "[", so a tree of the wrong
  // shape fails its row instead of reading out of range.
  if (parsed.project.units.size() != 1 || parsed.project.units[0].methods.size() != 1) return "<no method>";
  return dumpBlock(parsed.project.units[0].methods[0].body);
}

// One table row. What source holds depends on the table: the right side of an assignment, the body
// of a Sub, or a whole file. In the same way expected is either a dump or the joined error lines,
// with a newline after each.
struct Case {
  std::string source, expected;
};

// Expressions: the value of "x = <source>".
const std::vector<Case> kExpressions = {
    // precedence, loosest first: Or, And, Not, comparisons, &, + -, Mod, \, * /, unary -
    {"a Or b And c", "(or a (and b c))"},
    {"Not a = b And c", "(and (not (= a b)) c)"},
    {"a = b & c", "(= a (& b c))"},
    {"a & b + c", "(& a (+ b c))"},
    {"a + b Mod c", "(+ a (mod b c))"},
    {"a Mod b \\ c", "(mod a (\\ b c))"},
    {"a \\ b * c / d", "(\\ a (/ (* b c) d))"},
    {"-a * b", "(* (neg a) b)"},
    {"2 * - -3", "(* 2 (neg (neg 3)))"},
    {"1 - 2 - 3", "(- (- 1 2) 3)"},
    {"(a + b) * c", "(* (+ a b) c)"},
    {"x IsA Foo Or y <> Nil", "(or (isa x Foo) (<> y Nil))"},
    {"a <= b And a >= c And a < d And a > e", "(and (and (and (<= a b) (>= a c)) (< a d)) (> a e))"},
    {"a mod b AND NOT c", "(and (mod a b) (not c))"},
    // postfix chains, New, Self and Me
    {"obj.Items(i, 2).Name", "(. (call (. obj Items) i 2) Name)"},
    {"f() + g(h(1))", "(+ (call f) (call g (call h 1)))"},
    {"obj.End + obj.Next", "(+ (. obj End) (. obj Next))"},
    {"New Foo", "(new Foo)"},
    {"New Foo(1, \"a\").Size", "(. (new Foo 1 \"a\") Size)"},
    {"Self.x + Me.y", "(+ (. Self x) (. Self y))"},
    // literals
    {"&HFF + &o17 + &B101", "(+ (+ 255 15) 5)"},
    {"&HFFFFFFFFFFFFFFFF", "-1"},
    {"9223372036854775807", "9223372036854775807"},
    {"1.5 + 1e6 + 2.5E-3 + .5 + 3.", "(+ (+ (+ (+ 1.5 1e+06) 0.0025) 0.5) 3.0)"},
    {"\"a\"\"b\" & \"\"", "(& \"a\"\"b\" \"\")"},
    {"True Or False Or Nil", "(or (or True False) Nil)"},
};

// Wraps each row as the assignment "x = <source>" and dumps only the assigned value. The first "="
// is the assignment and later ones compare: the row "a = b & c" is parsed from "x = a = b & c" and
// gives "(= a (& b c))".
TEST(ParserTest, Expressions) {
  for (const Case& c : kExpressions) {
    Parsed parsed;
    parseSource(parsed, "Module M\nSub S()\nx = " + c.source + "\nEnd Sub\nEnd Module\n");
    // ASSERT, because the next line indexes the unit, the method and its first statement without
    // checking them. A row with errors therefore ends the test, and the rows after it are not
    // tried.
    ASSERT_EQ(joined(parsed.errors), "") << c.source;
    EXPECT_EQ(dumpExpr(parsed.project.units[0].methods[0].body[0]->value.get()), c.expected) << c.source;
  }
}

// Statements: the body of a Sub.
const std::vector<Case> kStatements = {
    {"Dim a, b As Integer", "[(dim (a Integer) (b Integer))]"},
    {"Dim a As Integer, s As String = \"x\"", "[(dim (a Integer) (s String = \"x\"))]"},
    {"Dim a(10) As Integer, g(2, n + 1) As Double, u() As String, m(,) As Integer, t As Integer()",
     "[(dim (a Integer() (bounds 10)) (g Double(,) (bounds 2 (+ n 1))) (u String()) (m Integer(,)) (t Integer()))]"},
    {"Dim o As New Foo\nDim p As New Foo(1, 2)", "[(dim (o Foo as-new (new Foo))) (dim (p Foo as-new (new Foo 1 2)))]"},
    {"Const X = 5\nConst Y As Integer = 10", "[(const X = 5) (const Y Integer = 10)]"},
    {"x = 1\nobj.p = 2\na(i, j) = 3\nobj.Item(1) = y = 4",
     "[(set x 1) (set (. obj p) 2) (set (call a i j) 3) (set (call (. obj Item) 1) (= y 4))]"},
    {"Foo\nFoo(1, 2)\nFoo 1, 2\nobj.M\nobj.M(1)\nobj.M 1, 2\nSuper.M(x)\nMsgBox \"hi\"",
     "[(call Foo) (call Foo 1 2) (call Foo 1 2) (call (. obj M)) (call (. obj M) 1) (call (. obj M) 1 2) "
     "(call (. Super M) x) (call MsgBox \"hi\")]"},
    // a parenthesis after a command's name may start its first argument
    {"Foo (1), 2\nFoo (a + b) * 2\nFoo -1\nobj.M(1).N 2",
     "[(call Foo 1 2) (call Foo (* (+ a b) 2)) (call Foo (neg 1)) (call (. (call (. obj M) 1) N) 2)]"},
    {"If a Then\nx = 1\nElseIf b Then\nx = 2\nElseIf c Then\nElse\nx = 3\nEnd If\nIf d Then\nEndIf",
     "[(if a [(set x 1)] b [(set x 2)] c [] else [(set x 3)]) (if d [])]"},
    {"If a Then x = 1 Else Foo 1, 2", "[(if a [(set x 1)] else [(call Foo 1 2)])]"},
    {"If a Then If b Then Return Else Exit", "[(if a [(if b [(return)] else [(exit)])])]"},
    {"For i = 1 To 10\nFor j = n DownTo 0 Step -2\nNext j\nNext",
     "[(for i 1 to 10 [(for j n downto 0 step (neg 2) [])])]"},
    {"While x < 3\nx = x + 1\nWend", "[(while (< x 3) [(set x (+ x 1))])]"},
    {"Do\nLoop\nDo Until a\nLoop\nDo\nLoop Until b", "[(do []) (do until a []) (do [] until b)]"},
    {"Select Case x\nCase 1, 2\nFoo\nCase 3 To 5, Is > 7\nCase Else\nBar\nEnd Select",
     "[(select x (case 1 2 [(call Foo)]) (case (to 3 5) (is > 7) []) (case else [(call Bar)]))]"},
    {"Exit\nExit Sub\nexit function\nReturn\nReturn x + 1\nRaise New FooException\nRedim a(n)\n"
     "Redim obj.grid(2, 3)\nQuit",
     "[(exit) (exit Sub) (exit Function) (return) (return (+ x 1)) (raise (new FooException)) (redim a n) "
     "(redim (. obj grid) 2 3) (quit)]"},
    // comments, continuation lines, blank lines, letter case, CR LF line ends
    {"x = 1 + _ ' more\n  2 // two\n\nRem a whole line\ny = 3 ' c\nz = \"it's // here\"",
     "[(set x (+ 1 2)) (set y 3) (set z \"it's // here\")]"},
    {"dim a as integer\r\nIF a THEN\r\nend if\r\nremark = 1", "[(dim (a integer)) (if a []) (set remark 1)]"},
};

TEST(ParserTest, Statements) {
  // bodyDump itself checks that the body parsed without errors, so a row can fail on its messages,
  // on its tree, or on both, and the remaining rows still run. For example "If a Then If b Then
  // Return Else Exit" must attach the Else to the inner If.
  for (const Case& c : kStatements) EXPECT_EQ(bodyDump(c.source), c.expected) << c.source;
}

// Units and their members: the whole project's dump.
const std::vector<Case> kUnits = {
    {"Module Name\n"
     "  Dim count As Integer = 0\n"
     "  Private names() As String\n"
     "  grid(3, 4) As Double\n"
     "  Const Limit = 10\n"
     "  Private Const Max As Integer = 20\n"
     "  Sub Main()\n"
     "    Foo\n"
     "  Exception err As NilObjectException\n"
     "    Bar\n"
     "  Exception err\n"
     "  End Sub\n"
     "  Function Twice(x As Integer, ByRef total As Double, Optional label As String = \"x\", _\n"
     "      ByVal a() As Integer, Optional m(,) As String, n As Integer = 3) As Integer\n"
     "    Return x * 2\n"
     "  End Function\n"
     "  Declare Function GetTickCount Lib \"kernel32\" () As Integer\n"
     "  Declare Sub Sleep Lib \"kernel32\" Alias \"Sleep\" (ms As Integer)\n"
     "End Module\n",
     "(module Name (field (count Integer = 0)) (field private (names String())) "
     "(field (grid Double(,) (bounds 3 4))) (const Limit = 10) (const private Max Integer = 20) "
     "(sub Main shared () [(call Foo)] (exception err NilObjectException [(call Bar)]) (exception err [])) "
     "(function Twice shared ((x Integer) (byref total Double) (optional label String = \"x\") (a Integer()) "
     "(optional m String(,)) (optional n Integer = 3)) -> Integer [(return (* x 2))]) "
     "(declare function GetTickCount shared lib \"kernel32\" () -> Integer) "
     "(declare sub Sleep shared lib \"kernel32\" alias \"Sleep\" ((ms Integer))))\n"},
    {"Interface Shape\n  Function Area() As Double\n  Sub Scale(factor As Double)\nEnd Interface\n",
     "(interface Shape (function Area () -> Double []) (sub Scale ((factor Double)) []))\n"},
    {"Class Circle Inherits Figure Implements Shape, Printable\n"
     "  Radius As Double\n"
     "  Protected Dim Tag As String\n"
     "  Shared Private Made As Integer = 0\n"
     "  Sub Constructor(r As Double)\n    Radius = r\n  End Sub\n"
     "  Sub Destructor\n  End Sub\n"
     "  Function Area() As Double\n    Return Radius * Radius\n  End Function\n"
     "  Public Shared Function Unit() As Circle\n    Return New Circle(1.0)\n  End Function\n"
     "  Private Sub Helper()\n  End Sub\n"
     "End Class\n"
     "class Plain\nend class\n",
     "(class Circle inherits Figure implements Shape Printable (field (Radius Double)) (field protected (Tag String)) "
     "(field private shared (Made Integer = 0)) (sub Constructor ((r Double)) [(set Radius r)]) (sub Destructor () []) "
     "(function Area () -> Double [(return (* Radius Radius))]) (function Unit shared () -> Circle [(return (new Circle 1.0))]) "
     "(sub Helper private () []))\n"
     "(class Plain)\n"},
};

// These rows are complete files, so they are parsed without a wrapper. The dump ends each unit
// with a newline, which is why the row with Circle and Plain expects two lines.
TEST(ParserTest, Units) {
  for (const Case& c : kUnits) {
    Parsed parsed;
    parseSource(parsed, c.source);
    // Neither check here indexes into the tree, so both can be EXPECT: a row with errors still
    // shows its dump beside the expected one.
    EXPECT_EQ(joined(parsed.errors), "") << c.source;
    EXPECT_EQ(dumpProject(parsed.project), c.expected) << c.source;
  }
}

std::string inSub(const std::string& body) { return "Module M\nSub S()\n" + body + "\nEnd Sub\nEnd Module\n"; }

// Broken sources: every error line, in report order.
const std::vector<Case> kErrors = {
    // a block's missing end is reported where the block starts, once the enclosing block ends
    {"Module M\nSub Main()\nx = 1\nEnd Module\n", "t.velt:2:1: error: 'Sub Main' has no End Sub\n"},
    {inSub("If a Then\nWhile b\nx = 1"), "t.velt:4:1: error: 'While' has no Wend\nt.velt:3:1: error: 'If' has no End If\n"},
    {"Module M\nSub S()\nFor i = 1 To 2\n",
     "t.velt:3:1: error: 'For' has no Next\nt.velt:2:1: error: 'Sub S' has no End Sub\n"
     "t.velt:1:1: error: 'Module M' has no End Module\n"},
    {"Module M\nSub A()\nSub B()\nEnd Sub\nEnd Module\n", "t.velt:2:1: error: 'Sub A' has no End Sub\n"},
    // closing lines that no open block takes
    {inSub("Next\nWend\nLoop\nElse\nCase 1\nEnd Function"),
     "t.velt:3:1: error: 'Next' without 'For'\nt.velt:4:1: error: 'Wend' without 'While'\n"
     "t.velt:5:1: error: 'Loop' without 'Do'\nt.velt:6:1: error: 'Else' without 'If'\n"
     "t.velt:7:1: error: 'Case' without 'Select Case'\nt.velt:8:1: error: 'End Function' without 'Function'\n"},
    {"Module M\nException e\nEnd Class\nEnd Module\n",
     "t.velt:2:1: error: 'Exception' outside a Sub or Function\nt.velt:3:1: error: 'End Class' without 'Class'\n"},
    // one error per broken line; the next line is read normally
    {inSub("x = (1 +\ny = )\nFoo(1, 2\nz = a < b < c\nw = 1"),
     "t.velt:3:9: error: expected an expression\nt.velt:4:5: error: expected an expression\n"
     "t.velt:5:9: error: expected ')' after the arguments\n"
     "t.velt:6:11: error: comparisons cannot be chained; join them with And or Or\n"},
    // a broken block header still opens its block
    {inSub("If a\nx = 1\nEnd If\nFor i = 1 To\nNext j"),
     "t.velt:3:5: error: expected 'Then' after the condition\nt.velt:6:13: error: expected an expression\n"
     "t.velt:7:6: error: 'Next j' does not match 'For i'\n"},
    {inSub("Select Case x\nFoo\nCase Else\nCase 1\nEnd Select\nDo Until a\nLoop Until b"),
     "t.velt:4:1: error: expected 'Case' before the first statement of 'Select Case'\n"
     "t.velt:6:1: error: 'Case' after 'Case Else'\nt.velt:9:6: error: 'Until' may follow 'Do' or 'Loop' but not both\n"},
    // declarations
    {inSub("Dim a, b As Integer = 5\nDim Next As Integer\nDim c\nDim d() As Integer()\nx = Super\nEnd Window"),
     "t.velt:3:21: error: an initial value can be given to only one variable at a time\n"
     "t.velt:4:5: error: 'Next' is a reserved word and cannot be a name\n"
     "t.velt:5:6: error: expected 'As' and a type after 'c'\n"
     "t.velt:6:12: error: array dimensions are given twice for 'd'\n"
     "t.velt:7:5: error: 'Super' must be followed by '.' and a method name\n"
     "t.velt:8:5: error: expected If, Select, Sub, Function, Module, Class or Interface after 'End'\n"},
    {"Module M\nSub S() As Integer\nEnd Sub\nFunction F(x As Integer\nEnd Function\nDeclare Sub Beep\nEnd Module\n"
     "Interface I\nDim x As Integer\nEnd Interface\n",
     "t.velt:2:9: error: a Sub has no result type; use a Function\n"
     "t.velt:4:24: error: expected ')' after the parameters\n"
     "t.velt:6:17: error: expected 'Lib' and the library name after 'Beep'\n"
     "t.velt:9:1: error: an interface holds only Sub and Function declarations\n"},
    // literals
    {inSub("x = 9223372036854775808 + &H1FFFFFFFFFFFFFFFF\nMsgBox \"hi\ny = &H + 1e999"),
     "t.velt:3:5: error: integer literal does not fit in 64 bits\n"
     "t.velt:3:27: error: integer literal does not fit in 64 bits\n"
     "t.velt:4:8: error: string literal has no closing quote\n"
     "t.velt:5:5: error: expected hexadecimal digits after '&H'\n"
     "t.velt:5:10: error: floating-point literal is out of range\n"},
    // the top level: unknown lines are reported once per run; window, menu, picture and
    // settings blocks are read
    {"x = 1\ny = 2\nModule M\nEnd Module\nEnd Sub\nWindow Main\n  Control PushButton OK\n    Left = 10\n"
     "    Sub Action()\n    End Sub\n  End Control\nEnd Window\nMenu Bar\n  MenuItem File \"File\"\nEnd Menu\n"
     "FileType Text\nEnd FileType\nPicture Logo\nEnd Picture\nSettings\n  Key = 1\nEnd Settings\n",
     "t.velt:1:1: error: expected Module, Class or Interface\nt.velt:5:1: error: 'End Sub' without 'Sub'\n"
     "t.velt:18:1: error: 'Picture Logo' needs File = \"name\"\n"
     "t.velt:21:3: error: 'Key' is not a setting: Caption, MultipleDocument, ThreeD, Language, "
     "UnhandledException or DefaultWindow\n"},
    {"Window W\n  Title = 5 + 1\n  Control PushButton OK(x)\n  End Control\n  Control PushButton B\nEnd Window\n"
     "Window V\n",
     "t.velt:2:13: error: expected end of line\n"
     "t.velt:3:25: error: expected the element's index\n"
     "t.velt:5:3: error: 'Control B' is not closed: expected 'End Control'\n"
     "t.velt:7:1: error: 'Window V' is not closed: expected 'End Window'\n"},
};

TEST(ParserTest, Errors) {
  for (const Case& c : kErrors) {
    Parsed parsed;
    parseSource(parsed, c.source);
    // Comparing the joined text checks the number, order, position and wording of the messages at
    // once. A follow-on error caused by poor recovery fails the row just as a missing one does.
    EXPECT_EQ(joined(parsed.errors), c.expected) << c.source;
  }
}

// The error table looks only at messages; this checks the tree left after errors. The assignment
// to b, with its unclosed parenthesis, is dropped, while the If without Then is kept together with
// its body, and the statements before and after them survive.
TEST(ParserTest, RecoveryKeepsTheGoodStatements) {
  Parsed parsed;
  parseSource(parsed, inSub("a = 1\nb = (2\nIf c\nd = 4\nEnd If\ne = 5"));
  // One error for "b = (2" and one for "If c". Had the broken If header not opened a block, its
  // End If would have been reported as a third.
  ASSERT_EQ(parsed.errors.size(), 2u);
  EXPECT_EQ(dumpBlock(parsed.project.units[0].methods[0].body), "[(set a 1) (if c [(set d 4)]) (set e 5)]");
}

// Nesting deeper than kMaxNesting stops the file at the first level too many: the positions are
// those of the token that opens level 257. Module and Sub are two levels, each block one more,
// and an expression one more plus one per parenthesis, prefix operator or binary operator applied;
// with 300 While lines, the condition of the 254th is level 257.
TEST(ParserTest, NestingIsBounded) {
  // Columns 1 to 4 are "x = ", so the 254th parenthesis is at column 258. Module, Sub, the
  // expression and 254 parentheses make 257 levels, and the error is placed at the first token
  // inside that parenthesis, column 259.
  const std::string parens = "x = " + std::string(300, '(') + "1" + std::string(300, ')');
  std::string chain = "x = 1";
  // Operators at the same depth in the text still count, since each one applied puts the tree so
  // far one level lower. The nth "+" is at column 7 + 4 * (n - 1), which gives 1019 for the 254th.
  for (int i = 0; i < 300; ++i) chain += " + 1";
  std::string nots = "x = ";
  // The nth Not is at column 5 + 4 * (n - 1), so the 254th is at 1017. No operand follows the last
  // one, yet no error is expected for that, because the parse stops before reaching it.
  for (int i = 0; i < 300; ++i) nots += "Not ";
  std::string blocks;
  for (int i = 0; i < 300; ++i) blocks += "While a\n";
  const std::vector<Case> cases = {
      {parens, "t.velt:3:259: error: nesting is too deep\n"},
      {chain, "t.velt:3:1019: error: nesting is too deep\n"},
      {nots, "t.velt:3:1017: error: nesting is too deep\n"},
      {blocks, "t.velt:256:7: error: nesting is too deep\n"},
  };
  for (const Case& c : cases) {
    Parsed parsed;
    parseSource(parsed, inSub(c.source));
    // The sources run to hundreds of characters or lines, so a failure shows only the first 40
    // characters, enough to tell the four apart.
    EXPECT_EQ(joined(parsed.errors), c.expected) << c.source.substr(0, 40);
  }
}

// Gives each test an empty scratch folder on disk, apart from one subfolder, and deletes it
// afterwards. The tests create their sources with write and pass paths below dir_ to loadProject.
class LoadProjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Tests within one process reuse the same path, one after the other.
    dir_ = std::filesystem::temp_directory_path() / ("velt_loader_" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left behind; a path that
    // does not exist is not an error here.
    std::filesystem::remove_all(dir_);
    // Creates dir_ and, inside it, a folder whose name ends like a source file. Loading dir_ has
    // to pass over it, and loading it directly has to fail, as it holds no sources.
    std::filesystem::create_directories(dir_ / "sub.velt");
  }
  // Runs after a failed ASSERT too, so a failing test does not leave its folder behind.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode writes the bytes as given, which the CR LF check depends on. The temporary stream
  // is closed at the end of the statement, so the text is on disk before loadProject reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }

  // Set in SetUp, so it is valid in the test bodies and in write.
  std::filesystem::path dir_;
};

TEST_F(LoadProjectTest, FolderFilesInNameOrder) {
  // Written before a.velt, so that a loader returning files in creation order would not pass by
  // luck.
  write("b.velt", "Module B\nEnd Module\n");
  write("a.velt", "Module A\r\nEnd Module\r\n");
  // Neither this file nor the folder sub.velt may appear in the project; the count of two below
  // checks both.
  write("notes.txt", "x");
  Project project;
  std::string error;
  // ASSERT here and on the count, because the lines below index the first two files.
  ASSERT_TRUE(loadProject(dir_.string(), project, error)) << error;
  ASSERT_EQ(project.files.size(), 2u);
  EXPECT_EQ(project.files[0].path, (dir_ / "a.velt").string());
  // The text must come back byte for byte: the loader leaves CR LF alone, and handling it is left
  // to the parser.
  EXPECT_EQ(project.files[0].text, "Module A\r\nEnd Module\r\n");
  EXPECT_EQ(project.files[1].path, (dir_ / "b.velt").string());
}

TEST_F(LoadProjectTest, SingleFileAndFailures) {
  // An empty source is still a source: loading it succeeds and gives one file with empty text
  // rather than an error or an empty project.
  write("main.velt", "");
  Project project;
  std::string error;
  ASSERT_TRUE(loadProject((dir_ / "main.velt").string(), project, error)) << error;
  ASSERT_EQ(project.files.size(), 1u);
  EXPECT_EQ(project.files[0].text, "");

  // Two ways to fail: a path that does not exist, and a folder with nothing in it to load,
  // although its name looks like a source file.
  const std::vector<std::string> bad = {(dir_ / "missing.velt").string(), (dir_ / "sub.velt").string()};
  for (const std::string& path : bad) {
    // Without this, a message left by the previous path could hide a failure that sets no message
    // of its own.
    error.clear();
    EXPECT_FALSE(loadProject(path, project, error)) << path;
    // Only the path is looked for, so the wording of the message can change freely; an empty
    // message fails.
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

} // namespace
