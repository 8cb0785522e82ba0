// Loader pieces that a payload cannot reach directly: the file-resource table of development mode
// and of a packed program without one, deferred references, and the math routines on a stack that
// is only 4-byte aligned.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "abi/payload_format.h"
#include "loader/loader.h"

namespace {

void writeFile(const char* path, const std::string& bytes) {
  FILE* f = std::fopen(path, "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string bigEndian(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

} // namespace

// One test, because the resource file is opened once per process and then kept.
TEST(FileResources, TableInDevelopmentMode) {
  gFileResOffset = velt::payload::kNoFileResources;  // a packed program without a table
  HANDLE file = nullptr;
  uint32_t offset = 0;
  EXPECT_FALSE(FindFileResource(1, &file, &offset));

  // Three resources at offsets 0, 10 and 25 behind the offset list (which ends at 16).
  writeFile(velt::payload::kLooseFileResources,
            bigEndian(3) + bigEndian(0) + bigEndian(10) + bigEndian(25) + std::string(40, 'r'));
  gFileResOffset = 0;
  struct Case { int32_t index; bool found; uint32_t offset; } cases[] = {
      {0, false, 0}, {-1, false, 0}, {1, true, 16}, {2, true, 26}, {3, true, 41}, {4, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindFileResource(c.index, &file, &offset), c.found) << c.index;
    if (c.found) {
      EXPECT_EQ(offset, c.offset) << c.index;
    }
  }
  EXPECT_NE(file, nullptr);
}

TEST(DeferredReferences, UnresolvedCalledNameIsRefused) {
  // Code: two call sites of one deferred member; nothing can resolve it in this runtime.
  static uint8_t code[16] = {0xE8, 6, 0, 0, 0, 0xE8, 0, 0, 0, 0, 0xC3};
  static uint8_t data[8];
  velt::setProgramBlocks(code, sizeof code, data, sizeof data);
  EXPECT_EQ(getPluginRoutineToc("MFolderItem!Open"), nullptr);

  addDeferredCodeRelocation("GFolderItem!Name", 0);  // never called: harmless
  std::string error;
  EXPECT_TRUE(ApplyDeferredCodeRelocation(error)) << error;

  addDeferredCodeRelocation("MFolderItem!Open", 1);
  EXPECT_FALSE(ApplyDeferredCodeRelocation(error));
  EXPECT_EQ(error, "The application could not be loaded because the class member !MFolderItem!Open "
                   "could not be found.");
  EXPECT_TRUE(ApplyDeferredCodeRelocation(error));  // the list was emptied
}
