// File types with the drum-kit editor's table: a file's type from its name, the dialog filter list
// and default extension built from type names, type codes, and which dropped files a type list takes.
#include <gtest/gtest.h>

#include <string>

#include "files/paths/file_types.h"

namespace {

struct FileTypes : ::testing::Test {
  void SetUp() override {
    velt::clearRuntimeFileTypes();
    velt::LoadRuntimeFileTypes({{"text", "R*ch", "TEXT", ""},
                                {"AIFF", "????", "AIFF", ".aif;.aiff;.aifc"},
                                {"WAVE", "????", "WAVE", ".wav;.wave"},
                                {"SD2", "????", "Sd2f", "sd2;sda;sd1;sd2f;sdii;sd"}});
  }
  void TearDown() override { velt::clearRuntimeFileTypes(); }

  /* The filter list with its zero bytes shown as '|'. */
  static std::string filter(const char* types, std::string& defaultExt) {
    std::string list;
    velt::getFileTypeList(types, list, defaultExt);
    for (char& c : list)
      if (c == '\0') c = '|';
    return list;
  }
};

} // namespace

TEST_F(FileTypes, TypeOfAName) {
  struct Case { const char *name, *type; } cases[] = {
      {"kick.WAV", "WAVE"}, {"loop.aifc", "AIFF"}, {"C:\\x\\snare.sd2", "SD2"}, {"readme.txt", "text"},
      {"noextension", "text"}, {"wav", "text"},  // shorter than ".wav": no match, the weak "text" wins
      {"x.sd", "SD2"},
  };
  for (const auto& c : cases) EXPECT_EQ(velt::getFileType(c.name), c.type) << c.name;
  velt::clearRuntimeFileTypes();
  velt::LoadRuntimeFileTypes({{"WAVE", "", "WAVE", ".wav"}});
  EXPECT_EQ(velt::getFileType("notes.txt"), "");  // nothing matches at all
}

TEST_F(FileTypes, DialogFilterList) {
  std::string ext;
  EXPECT_EQ(filter("AIFF;WAVE;SD2", ext),
            "AIFF|*.aif;*.aiff;*.aifc|WAVE|*.wav;*.wave|SD2|*sd2;*sda;*sd1;*sd2f;*sdii;*sd|||");
  EXPECT_EQ(ext, "wav");  // the last listed type with a dotted extension
  ext = "keep";
  EXPECT_EQ(filter("text", ext), "text||||");  // no extensions, type code not "????": empty pattern
  EXPECT_EQ(ext, "keep");
  EXPECT_EQ(filter("", ext), "||");
  EXPECT_EQ(filter("aiff;MIDI", ext), "aiff|*.aif;*.aiff;*.aifc|MIDI||||");  // case ignored; unknown: empty
  EXPECT_EQ(filter("SD2;;", ext), "SD2|*sd2;*sda;*sd1;*sd2f;*sdii;*sd|||||");  // an empty item still makes a pair
}

TEST_F(FileTypes, AnyFileEntryAndEmptyPieces) {
  velt::clearRuntimeFileTypes();
  velt::LoadRuntimeFileTypes({{"any", "", "????", ""}, {"any", "", "", ".x;;.y"}, {"odd", "", "", ".q;"}});
  std::string ext;
  EXPECT_EQ(filter("any", ext), "any|*.*;*.x;*.y|||");
  EXPECT_EQ(ext, "");  // "*.*" came first, so ".x" is not the first extension of the pattern
  EXPECT_EQ(velt::testMatch(velt::runtimeFileTypes()[2], "anything"), 2);  // an empty piece matches every name
}

TEST_F(FileTypes, MacTypeCodes) {
  EXPECT_EQ(velt::StringToMacType(""), velt::kUnknownMacType);
  EXPECT_EQ(velt::StringToMacType("TEXT"), uint32_t('T' | 'E' << 8 | 'X' << 16 | 'T' << 24));
  EXPECT_EQ(velt::StringToMacType("Sd2fLONG"), velt::StringToMacType("Sd2f"));
  EXPECT_EQ(velt::StringToMacType("ab"), uint32_t('a' | 'b' << 8));
  uint32_t creator, type;
  velt::getCreatorType(velt::runtimeFileTypes()[0], creator, type);
  EXPECT_EQ(creator, velt::StringToMacType("R*ch"));
  EXPECT_EQ(type, velt::StringToMacType("TEXT"));
}

TEST_F(FileTypes, FileDropsByType) {
  EXPECT_TRUE(velt::fileMatchesTypes("C:\\s\\kick.wav", "AIFF;WAVE;SD2"));
  EXPECT_TRUE(velt::fileMatchesTypes("pad.AIF", "aiff;wave"));
  EXPECT_FALSE(velt::fileMatchesTypes("notes.txt", "AIFF;WAVE;SD2"));
  EXPECT_TRUE(velt::fileMatchesTypes("notes.txt", "text"));
  EXPECT_FALSE(velt::fileMatchesTypes("kick.wav", ""));
}
