// The Settings block: its entries reach the payload's settings stream (defaults when left out),
// a window property line naming a picture stores the picture's project object number, and wrong
// entries are reported where they are.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "compiler/compile.h"
#include "compiler/payload/dump.h"

namespace {

// Goes after the source under test, so line numbers in the expected errors count from that
// source's own first line.
const char* const kMain = "Module M\n  Sub Main()\n  End Sub\nEnd Module\n";

/* The payload listing of source + kMain, or the errors when it does not compile. */
std::string listing(const std::string& source) {
  // A failed compile comes back as text starting with "errors:". The searches in the tests then
  // miss, and the << text of the failing check prints the compiler's messages.
  velt::PayloadBlocks blocks;
  std::ostringstream errors, out;
  if (!velt::lang::compileSource("t.velt", source + kMain, blocks, errors)) return "errors:\n" + errors.str();
  velt::dumpPayload(blocks, out);
  return out.str();
}

// The result of the compile is ignored: a source that compiles gives back an empty string, which
// no expected error text here equals.
std::string compileErrors(const std::string& source) {
  velt::PayloadBlocks blocks;
  std::ostringstream errors;
  velt::lang::compileSource("t.velt", source + kMain, blocks, errors);
  return errors.str();
}

/* A 2 x 1 uncompressed 24-bit BMP in a file of its own. */
std::string writeTinyBitmap() {
  // The name is fixed, so a file left by an earlier run is overwritten. The test that calls this
  // removes the file.
  std::string path = (std::filesystem::temp_directory_path() / "velt_settings_block_test.bmp").string();
  // The sizes must agree: 14 bytes of file header + 40 of information header = 54, where the
  // pixels start, and 8 more make 62. Two pixels of 3 bytes fill 6 bytes, padded to 8 because BMP
  // rows end on a multiple of four. Colours are stored blue first, so 0, 0, 255 is red.
  const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                               40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,
                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // information header
                               0, 0, 255, 255, 255, 255, 0, 0};                // red, white, padding
  // The temporary stream is closed at the end of this statement, so the whole file is on disk
  // before its path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
  return path;
}

} // namespace

// The second entry is written in lower case on purpose, as setting names match in any case. The
// caption and the message are each joined from pieces, so the listing must show one finished
// string.
TEST(SettingsBlock, EntriesReachTheStream) {
  std::string text = listing("Settings\n  Caption = \"Kit \" & \"Editor\"\n  multipledocument = True\n  ThreeD = True\n"
                             "  Language = -3\n  UnhandledException = \"%1 failed.\" & Chr(13) & \"Bye\"\n"
                             "End Settings\n");
  EXPECT_NE(text.find("3D look on, language -3, 0 file types, 5 compiled constants, multiple-document interface on, "
                      "caption \"Kit Editor\""),
            std::string::npos)
      << text;
  // The listing prints character 13 as a backslash and an r, hence the doubled backslash here.
  // UnhandledException lands in constant 4, and the count stays at five although only this one is
  // set.
  EXPECT_NE(text.find("constant 4: \"%1 failed.\\rBye\""), std::string::npos) << text;
}

TEST(SettingsBlock, DefaultsWithoutTheBlock) {
  std::string text = listing("");
  EXPECT_NE(text.find("3D look off, language 0, 0 file types, 5 compiled constants, multiple-document interface off, "
                      "caption \"\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("constant 4: \"An exception of class %1 was not handled.\\rThe application must shut down.\""),
            std::string::npos)
      << text;
}

// A repeated entry is no error, unlike a repeated block, which the Errors test expects to be
// refused.
TEST(SettingsBlock, LaterEntryWinsAndOthersKeepTheirDefaults) {
  std::string text = listing("Settings\n  Caption = \"a\"\n  Caption = \"b\"\nEnd Settings\n");
  EXPECT_NE(text.find("3D look off, language 0, 0 file types, 5 compiled constants, multiple-document interface off, "
                      "caption \"b\""),
            std::string::npos)
      << text;
}

TEST(SettingsBlock, Errors) {
  // One compile must report all seven mistakes in source order, so a bad entry may not stop the
  // reading of the next. Columns point at the culprit: 3 is the entry's name, 12 the value after
  // "ThreeD = ", 17 the argument inside Chr( ), and 18 the place just after the dangling '&',
  // where an operand is due.
  EXPECT_EQ(compileErrors("Settings\n  Colour = 1\n  ThreeD = 1\n  Language = \"x\"\n  Caption = \"a\" &\n"
                          "  Caption = Chr(0)\n  Caption = Str(1)\nEnd Settings\nSettings\nEnd Settings\n"),
            "t.velt:2:3: error: 'Colour' is not a setting: Caption, MultipleDocument, ThreeD, Language, "
            "UnhandledException or DefaultWindow\n"
            "t.velt:3:12: error: ThreeD is True or False\n"
            "t.velt:4:14: error: Language is a whole number\n"
            "t.velt:5:18: error: a setting's text is strings and Chr(code) joined by '&'\n"
            "t.velt:6:17: error: Chr takes a character code from 1 to 255 here\n"
            "t.velt:7:13: error: a setting's text is strings and Chr(code) joined by '&'\n"
            "t.velt:9:1: error: a project has one Settings block\n");
  EXPECT_EQ(compileErrors("Settings\n  DefaultWindow = Nowhere\nEnd Settings\nWindow W\nEnd Window\n"),
            "t.velt:2:19: error: 'Nowhere' is not a window of the project\n");
  // The error is placed at the line that opens the block, not at the end of the text, where the
  // reader ran out of input.
  EXPECT_EQ(compileErrors("Settings\n  Caption = \"a\"\n"), "t.velt:1:1: error: 'Settings' has no End Settings\n");
}

TEST(SettingsBlock, BackdropNamesAPicture) {
  std::string bmp = writeTinyBitmap();
  // Both pictures use the same file, so only their names tell them apart. Art is declared second
  // and must give "2"; a lookup that took the first picture would give "1". Each block is three
  // lines long, which puts the Backdrop line at 8 in the error below.
  std::string pictures = "Picture First\n  File = \"" + bmp + "\"\nEnd Picture\nPicture Art\n  File = \"" + bmp +
                         "\"\nEnd Picture\n";
  std::string text = listing(pictures + "Window W\n  Backdrop = art\nEnd Window\n");
  EXPECT_NE(text.find("  Backdrop = \"2\"\n"), std::string::npos) << text;
  EXPECT_EQ(compileErrors(pictures + "Window W\n  Backdrop = Missing\nEnd Window\n"),
            "t.velt:8:3: error: 'Missing' is not a picture of the project\n");
  // The checks above are EXPECTs, which carry on after a failure, so the file is removed in that
  // case too.
  std::remove(bmp.c_str());
}
