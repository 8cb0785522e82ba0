// "FolderItem" on the native file system (paths written the Windows way, as the native side maps
// them): a folder's entries through Count and Item, children, renaming, parents, copying and
// moving, the streams over a file with their error numbers, lengths beyond 2 GB, dates, types and
// the names that are refused because they would leave their folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "files/file_classes.h"
#include "files/folders/folder_item.h"
#include "files/paths/file_types.h"
#include "files/streams/streams.h"
#include "library/strings/string_routines.h"
#include "objects/classes/date_class.h"
#include "platform/posix_paths.h"
#include "tests/host/string_values.h"

namespace fs = std::filesystem;
using velt_test::take;
using velt_test::Text;

namespace {

// Runs the folder item routines against a real temporary directory and checks their answers with
// the standard file library. SetUp creates the application and file classes before the first item,
// then a fresh directory and the item folder that stands for it. The tests write files with put,
// get items for them through child, act on those items and read the disk back with read.
// References are counted by hand: a test releases the items and streams it is given, and TearDown
// releases folder before it removes the directory.
struct FolderItems : ::testing::Test {
  void SetUp() override {
    CreateApplicationClass();
    CreateFileClasses();
    char pattern[] = "/tmp/velt-folder-XXXXXX";
    // mkdtemp writes the final name over the X's, so pattern has to be a writable array. On
    // failure the assertion leaves SetUp before dir and folder are set.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // dir keeps the native spelling for the standard library calls; the item gets the same
    // directory in the Windows spelling.
    folder = newFolderItem(velt::windowsPath(dir));
  }
  void TearDown() override {
    RuntimeUnlockObject(folder);
    fs::remove_all(dir);
  }
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the next line of a test looks at the file.
  void put(const char* name, const std::string& bytes) { std::ofstream(dir + "/" + name, std::ios::binary) << bytes; }
  std::string read(const char* name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  /* A child of the test folder (owned by the caller). */
  FolderItemObject* child(const char* name) {
    // The temporary Text lives until the call has returned. A refused name gives null, which the
    // cast passes on.
    return static_cast<FolderItemObject*>(FolderChild(folder, *Text(name)));
  }
  static std::string pathOf(ObjectBase* item) {
    return take(fileAbsolutePathGetter(static_cast<FolderItemObject*>(item), 0));
  }
  static std::string nameOf(ObjectBase* item) { return take(fileNameGetter(static_cast<FolderItemObject*>(item), 0)); }
  /* The path of an item the caller owned, which is released here. */
  static std::string takePath(ObjectBase* item) {
    // The path is read first because the release may destroy the item.
    std::string path = pathOf(item);
    RuntimeUnlockObject(item);
    return path;
  }

  std::string dir;
  FolderItemObject* folder = nullptr;
};

} // namespace

TEST_F(FolderItems, EntriesThroughCountAndItem) {
  for (const char* name : {"a.txt", "b.wav", "c"}) put(name, "x");
  ASSERT_EQ(fileCountGetter(folder, 0), 3);
  std::set<std::string> names;
  // Item counts from 1, so three entries are 1 to 3, and 0 and 4 give null below. The names go
  // into a set because the test expects no particular order.
  for (int i = 1; i <= 3; ++i) {
    ObjectBase* item = FolderItemItem(folder, i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(pathOf(item), velt::windowsPath(dir) + "\\" + nameOf(item));
    names.insert(nameOf(item));
    RuntimeUnlockObject(item);
  }
  EXPECT_EQ(names, (std::set<std::string>{"a.txt", "b.wav", "c"}));
  EXPECT_EQ(FolderItemItem(folder, 0), nullptr);
  EXPECT_EQ(FolderItemItem(folder, 4), nullptr);
  FolderItemObject* missing = child("missing");
  // A folder that does not exist counts as empty instead of failing.
  EXPECT_EQ(fileCountGetter(missing, 0), 0);
  EXPECT_EQ(FolderItemItem(missing, 1), nullptr);
  RuntimeUnlockObject(missing);
}

TEST_F(FolderItems, ChildrenAndRefusedNames) {
  FolderItemObject* c = child("new.txt");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(pathOf(c), velt::windowsPath(dir) + "\\new.txt");
  EXPECT_FALSE(fileExistsGetter(c, 0));  // the disk was not asked, and has no such file
  RuntimeUnlockObject(c);
  // The refused names are the parent, paths with a separator, a wildcard, a device name, a name
  // with a colon and an empty one. The result is null, so there is nothing to release.
  for (const char* name : {"..", "..\\escape.txt", "sub\\x", "*", "CON", "a:b", ""}) EXPECT_EQ(child(name), nullptr) << name;
}

TEST_F(FolderItems, RenamingThroughName) {
  put("old.txt", "content");
  FolderItemObject* item = child("old.txt");
  // Setting the name renames the file on disk and then the item follows: old.txt is gone and the
  // item answers new.txt with error 0.
  fileNameSetter(item, 0, *Text("new.txt"));
  EXPECT_EQ(read("new.txt"), "content");
  EXPECT_FALSE(fs::exists(dir + "/old.txt"));
  EXPECT_EQ(nameOf(item), "new.txt");
  EXPECT_EQ(item->mLastError, 0);
  for (const char* name : {"..\\up.txt", "sub\\x.txt", "nul", "/tmp/elsewhere"}) {
    fileNameSetter(item, 0, *Text(name));  // refused: the file and the item stay as they are
    EXPECT_EQ(nameOf(item), "new.txt") << name;
  }
  EXPECT_EQ(read("new.txt"), "content");
  RuntimeUnlockObject(item);

  FolderItemObject* ghost = child("ghost.txt");  // no such file: only the path changes
  // The item takes the new name although nothing could be renamed, and the failure shows in
  // mLastError alone.
  fileNameSetter(ghost, 0, *Text("still.txt"));
  EXPECT_EQ(nameOf(ghost), "still.txt");
  EXPECT_NE(ghost->mLastError, 0);
  RuntimeUnlockObject(ghost);
}

TEST_F(FolderItems, ParentsEndAtTheTop) {
  FolderItemObject* item = child("x.txt");
  EXPECT_EQ(takePath(folderParentGetter(item, 0)), velt::windowsPath(dir));
  ObjectBase* at = item;
  // The loop releases whatever at points to, so it needs a reference of its own; item keeps the
  // first one until the end of the test.
  RuntimeLockObject(at);
  int steps = 0;
  // The parent is obtained before the child is released, and one reference is held from step to
  // step. The walk ends when the top has no parent.
  while (ObjectBase* up = folderParentGetter(static_cast<FolderItemObject*>(at), 0)) {
    RuntimeUnlockObject(at);
    at = up;
    // Turns a parent chain that never ends into a failure after 20 steps.
    ASSERT_LT(++steps, 20);
  }
  RuntimeUnlockObject(at);
  RuntimeUnlockObject(item);
  FolderItemObject* drive = newFolderItem("C:");
  EXPECT_EQ(folderParentGetter(drive, 0), nullptr);
  EXPECT_TRUE(fileDirectoryGetter(drive, 0));  // a bare drive, without asking the disk
  RuntimeUnlockObject(drive);
}

TEST_F(FolderItems, CopyingAndMovingIntoAFolder) {
  put("sample.wav", "new sound");
  fs::create_directory(dir + "/kits");
  put("kits/sample.wav", "old sound");
  FolderItemObject* sample = child("sample.wav");
  FolderItemObject* kits = child("kits");
  FolderItemCopyFileTo(sample, kits);  // into the folder under the source's name, replacing
  EXPECT_EQ(read("kits/sample.wav"), "new sound");
  FolderItemObject* copy = child("copy.wav");
  // copy.wav does not exist yet, so the destination is taken as the new file's path and not as a
  // folder to copy into.
  FolderItemCopyFileTo(sample, copy);
  EXPECT_EQ(read("copy.wav"), "new sound");
  FolderItemMoveFileTo(copy, kits);
  EXPECT_EQ(read("kits/copy.wav"), "new sound");
  EXPECT_FALSE(fs::exists(dir + "/copy.wav"));
  EXPECT_EQ(nameOf(copy), "copy.wav");  // the item keeps its old path
  FolderItemCopyFileTo(sample, nullptr);  // nothing
  for (FolderItemObject* o : {sample, kits, copy}) RuntimeUnlockObject(o);
}

TEST_F(FolderItems, StreamsAndTheirErrors) {
  FolderItemObject* item = child("kit.txt");
  // Opening for reading does not create the file; the result is null and the reason stays on the
  // item.
  EXPECT_EQ(FolderItemOpenTextFile(item), nullptr);
  EXPECT_EQ(item->mLastError, ENOENT);
  EXPECT_EQ(take(lastErrorMessageGetter(item, kFolderItemErrorOffset)), "No such file or directory");
  ObjectBase* out = FolderItemAppendTextFile(item);  // a missing file is created
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(item->mLastError, 0);
  TextOutputStreamWriteLine(static_cast<TextOutputStreamObject*>(out), *Text("first"));
  // Releasing the last reference closes the stream, so the second append starts after the complete
  // first line.
  RuntimeUnlockObject(out);
  out = FolderItemAppendTextFile(item);
  TextOutputStreamWrite(static_cast<TextOutputStreamObject*>(out), *Text("second"));
  RuntimeUnlockObject(out);
  // WriteLine ended its text with CR LF and Write added nothing.
  EXPECT_EQ(read("kit.txt"), "first\r\nsecond");
  ObjectBase* in = FolderItemOpenTextFile(item);
  EXPECT_EQ(take(TextInputStreamReadAll(static_cast<TextInputStreamObject*>(in))), "first\r\nsecond");
  RuntimeUnlockObject(in);

  ObjectBase* binary = FolderItemCreateBinaryFile(item, nullptr);  // replaces the file when closed
  BinaryStreamWriteLong(static_cast<BinaryStreamObject*>(binary), 1);
  EXPECT_EQ(read("kit.txt"), "first\r\nsecond");
  BinaryStreamClose(static_cast<BinaryStreamObject*>(binary));
  // WriteLong puts the most significant byte first, so 1 becomes 00 00 00 01. The length 4 is
  // passed because the text would otherwise end at its first zero byte.
  EXPECT_EQ(read("kit.txt"), std::string("\0\0\0\1", 4));
  RuntimeUnlockObject(binary);

  // The superuser may write to a file whatever its mode bits say, so these refusals can be tested
  // only as another user.
  if (geteuid() != 0) {
    chmod((dir + "/kit.txt").c_str(), 0444);
    EXPECT_TRUE(fileLockedGetter(item, 0));
    EXPECT_EQ(FolderItemCreateTextFile(item), nullptr);
    EXPECT_EQ(item->mLastError, EACCES);
    // The second argument asks for write access: 1 fails on the locked file, while 0 further down
    // opens for reading.
    EXPECT_EQ(FolderItemOpenBinaryFile(item, 1), nullptr);
    fileLockedSetter(item, 0, 0);
    EXPECT_FALSE(fileLockedGetter(item, 0));
  }
  ObjectBase* readOnly = FolderItemOpenBinaryFile(item, 0);
  ASSERT_NE(readOnly, nullptr);
  // The failed write is recorded on the stream, not on the folder item that opened it.
  BinaryStreamWriteByte(static_cast<BinaryStreamObject*>(readOnly), 1);
  EXPECT_NE(static_cast<BinaryStreamObject*>(readOnly)->mLastError, 0);  // reported, not silent
  RuntimeUnlockObject(readOnly);
  RuntimeUnlockObject(item);
}

TEST_F(FolderItems, LengthsDatesTypesAndDeleting) {
  put("kick.WAV", "12345");
  {
    std::ofstream big(dir + "/big.bin", std::ios::binary);
  }
  fs::resize_file(dir + "/big.bin", (uint64_t(1) << 32) + 5);  // sparse
  FolderItemObject* kick = child("kick.WAV");
  FolderItemObject* big = child("big.bin");
  EXPECT_EQ(fileSizeGetter(kick, 0), 5);
  // The length is 4294967301, too large for the 32-bit result, so the getter answers 2147483647.
  EXPECT_EQ(fileSizeGetter(big, 0), INT32_MAX);  // not the low 32 bits (5)
  // The file types are shared by the whole process, so they are cleared before and after the test.
  velt::clearRuntimeFileTypes();
  // The upper-case .WAV matches the entry for .wav, while .bin is in no list and is reported as
  // text.
  velt::LoadRuntimeFileTypes({{"text", "", "TEXT", ""}, {"WAVE", "", "WAVE", ".wav;.wave"}});
  EXPECT_EQ(take(fileTypeGetter(kick, 0)), "WAVE");
  EXPECT_EQ(take(fileTypeGetter(big, 0)), "text");
  velt::clearRuntimeFileTypes();

  auto* date = static_cast<DateObject*>(CreateInstance(&dateClass));
  // Field 0 is the year and field 4, compared below, the minute.
  dateFieldSetter(date, 0, 2001);
  folderSetModified(kick, 0, date);
  ObjectBase* modified = folderGetModified(kick, 0);
  ASSERT_NE(modified, nullptr);
  EXPECT_EQ(dateFieldGetter(static_cast<DateObject*>(modified), 0), 2001);
  EXPECT_EQ(dateFieldGetter(static_cast<DateObject*>(modified), 4), dateFieldGetter(date, 4));  // minute
  RuntimeUnlockObject(modified);
  RuntimeUnlockObject(date);

  FolderItemDelete(kick);
  EXPECT_FALSE(fileExistsGetter(kick, 0));
  EXPECT_EQ(folderGetModified(kick, 0), nullptr);
  FolderItemObject* sub = child("sub");
  FolderItemCreateAsFolder(sub);
  EXPECT_TRUE(fileDirectoryGetter(sub, 0));
  FolderItemObject* wild = newFolderItem(velt::windowsPath(dir) + "\\*");
  EXPECT_FALSE(fileExistsGetter(wild, 0));  // a wildcard finds nothing, not some entry
  for (FolderItemObject* o : {kick, big, sub, wild}) RuntimeUnlockObject(o);
}

TEST_F(FolderItems, PathsRelativeToTheProgram) {
  FolderItemObject* program = static_cast<FolderItemObject*>(CreateInstance(&folderItemClass));
  std::string here = pathOf(program);  // a new item is the program's folder
  // On Linux /proc/self/exe links to the running program, which gives a second source for its
  // folder.
  EXPECT_EQ(velt::nativePath(here.c_str()), fs::read_symlink("/proc/self/exe").parent_path().string());
  // A bare name is placed in the program's folder; the full path with a drive on the next line
  // comes back unchanged.
  EXPECT_EQ(takePath(RuntimeGetFolderItem(*Text("drums.txt"))), here + "\\drums.txt");
  EXPECT_EQ(takePath(RuntimeGetFolderItem(*Text("D:\\x.txt"))), "D:\\x.txt");
  RuntimeUnlockObject(program);
}
