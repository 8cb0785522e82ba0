// The FileType block: entries reach the settings' file-type table in source order with the values
// written (the block's name when Name is left out), and wrong blocks are reported where they are.
#include <gtest/gtest.h>

#include <sstream>

#include "compiler/compile.h"
#include "compiler/payload/dump.h"

namespace {

// Compiles short sources holding FileType blocks and checks either the payload listing or the
// exact error text. The module here supplies the Main routine and is added behind the source under
// test, so line numbers in the errors still count from the start of that source.
const char* const kMain = "Module M\n  Sub Main()\n  End Sub\nEnd Module\n";

// The result of the compile is not looked at; the caller compares the whole error text, so an
// extra or missing message fails as well.
std::string compileErrors(const std::string& source) {
  velt::PayloadBlocks blocks;
  std::ostringstream errors;
  velt::lang::compileSource("t.velt", source + kMain, blocks, errors);
  return errors.str();
}

} // namespace

TEST(FileTypeBlock, EntriesReachTheSettings) {
  // The second block is written in lower case and has no Name, so it must be recognised all the
  // same and listed under its block name, "text".
  std::string source = "FileType Wave\n  Name = \"WAVE\"\n  MacCreator = \"????\"\n  MacType = \"WAVE\"\n"
                       "  Extensions = \".wav;.wave\"\nEnd FileType\n"
                       "filetype text\n  mactype = \"TEXT\"\n  MacCreator = \"R*ch\"\nend filetype\n";
  velt::PayloadBlocks blocks;
  std::ostringstream errors, listing;
  ASSERT_TRUE(velt::lang::compileSource("t.velt", source + kMain, blocks, errors)) << errors.str();
  velt::dumpPayload(blocks, listing);
  std::string text = listing.str();
  size_t wave = text.find("file type \"WAVE\" creator \"????\" type \"WAVE\" extensions \".wav;.wave\"");
  size_t plain = text.find("file type \"text\" creator \"R*ch\" type \"TEXT\" extensions \"\"");
  EXPECT_NE(wave, std::string::npos) << text;
  EXPECT_NE(plain, std::string::npos) << text;
  EXPECT_LT(wave, plain);
}

TEST(FileTypeBlock, Errors) {
  // One compile reports all four mistakes, so reading goes on after a bad line. Columns count from
  // 1: the quote that opens "TOOLONG" is at 13.
  EXPECT_EQ(compileErrors("FileType A\n  Icon = \"x\"\n  MacType = \"TOOLONG\"\n  Name \"x\"\n  Name = 5\nEnd FileType\n"),
            "t.velt:2:3: error: 'Icon' is not a file type property: Name, MacCreator, MacType or Extensions\n"
            "t.velt:3:13: error: MacType has at most 4 characters\n"
            "t.velt:4:8: error: expected '=' after 'Name'\n"
            "t.velt:5:10: error: expected a string after '='\n");
  EXPECT_EQ(compileErrors("FileType\nEnd FileType\n"), "t.velt:1:9: error: expected a name after 'FileType'\n");
  // The missing end is reported where the block opens, not where the source runs out.
  EXPECT_EQ(compileErrors("FileType A\n  Name = \"a\"\n"), "t.velt:1:1: error: 'FileType A' has no End FileType\n");
}
