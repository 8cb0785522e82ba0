// DataFile on the native file system: buffered reading and writing at any position, saves that
// replace an old file only when they close successfully (a failed write, a program that dies before
// closing, an unwritable target), write errors kept and reported, temporary files, positions past
// 2 GB, and text streams over a real file.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/file_classes.h"
#include "files/streams/data_file.h"
#include "files/streams/streams.h"
#include "library/strings/string_routines.h"
#include "loader/shutdown.h"
#include "platform/posix_paths.h"
#include "tests/host/string_values.h"

namespace fs = std::filesystem;
using velt::DataFile;

namespace {

struct DataFiles : ::testing::Test {
  void SetUp() override {
    char pattern[] = "/tmp/velt-datafile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    chmod(dir.c_str(), 0700);
    fs::remove_all(dir);
  }
  std::string path(const char* name) const { return dir + "/" + name; }
  static std::string contents(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void put(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  /* The names in the test folder. */
  size_t entries() const { return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }

  std::string dir;
};

std::string block(char c, size_t n) { return std::string(n, c); }

} // namespace

TEST_F(DataFiles, BufferedReadsAndWritesAtAnyPosition) {
  DataFile f;
  ASSERT_TRUE(f.Create(path("a.bin")));
  std::string big = block('b', DataFile::kBufferSize * 2 + 10);
  ASSERT_TRUE(f.WriteData("head", 4));
  ASSERT_TRUE(f.WriteData(big.data(), uint32_t(big.size())));  // larger than the buffer: written directly
  ASSERT_TRUE(f.WriteData("tail", 4));
  EXPECT_EQ(f.GetLength(), int64_t(big.size() + 8));  // counts what is still in the buffer
  ASSERT_TRUE(f.SeekFromStart(2));
  ASSERT_TRUE(f.WriteData("AD", 2));
  ASSERT_TRUE(f.SeekFromStart(0));
  char head[6] = {};
  uint32_t got = 0;
  ASSERT_TRUE(f.ReadData(head, 6, &got));
  EXPECT_EQ(std::string(head, got), "heADbb");
  ASSERT_TRUE(f.SeekFromStart(f.GetLength() - 4));
  ASSERT_TRUE(f.ReadData(head, 6, &got));
  EXPECT_EQ(std::string(head, got), "tail");
  EXPECT_TRUE(f.IsEOF());
  ASSERT_TRUE(f.ReadData(head, 6, &got));  // at the end: 0 bytes, no failure
  EXPECT_EQ(got, 0u);
  ASSERT_TRUE(f.SetLength(3));
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(contents(path("a.bin")), "heA");
  EXPECT_EQ(f.ErrorCode(), 0);
}

TEST_F(DataFiles, ReplacingSaveKeepsTheOldFileUntilClosed) {
  put(path("kit.txt"), "old kit");
  DataFile f;
  ASSERT_TRUE(f.Create(path("kit.txt")));
  EXPECT_NE(f.TemporaryPath(), path("kit.txt"));
  EXPECT_EQ(fs::path(velt::nativePath(f.TemporaryPath().c_str())).parent_path(), fs::path(dir));  // beside it
  std::string text = block('n', 100000);
  ASSERT_TRUE(f.WriteData(text.data(), uint32_t(text.size())));
  EXPECT_EQ(contents(path("kit.txt")), "old kit");
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(contents(path("kit.txt")), text);
  EXPECT_EQ(entries(), 1u);  // the new file took the old one's name
}

TEST_F(DataFiles, AProgramThatDiesMidSaveLeavesTheOldFile) {
  put(path("kit.txt"), "old kit");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataFile f;
    std::string text = block('x', 200000);
    bool ok = f.Create(path("kit.txt")) && f.WriteData(text.data(), uint32_t(text.size()));
    _exit(ok ? 0 : 1);  // ends without closing, as a killed program would
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(contents(path("kit.txt")), "old kit");
  EXPECT_EQ(entries(), 2u);  // the unfinished new file is left beside it
}

TEST_F(DataFiles, AFailedWriteKeepsTheOldFileAndIsReported) {
  put(path("kit.txt"), "old kit");
  struct rlimit before;
  getrlimit(RLIMIT_FSIZE, &before);
  struct rlimit small = before;
  small.rlim_cur = 50000;  // writes past 50,000 bytes fail with EFBIG
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  DataFile f;
  bool created = f.Create(path("kit.txt"));
  std::string text = block('y', 30000);
  bool first = f.WriteData(text.data(), uint32_t(text.size()));
  f.WriteData(text.data(), uint32_t(text.size()));  // the first block reaches the file
  f.WriteData("z", 1);
  bool closed = f.Close();  // the rest passes the limit
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(created && first);
  EXPECT_FALSE(closed);
  EXPECT_EQ(f.ErrorCode(), EFBIG);
  EXPECT_EQ(contents(path("kit.txt")), "old kit");
  EXPECT_EQ(entries(), 1u);  // the failed new file is gone
}

TEST_F(DataFiles, AnUnwritableTargetIsRefusedAtOnce) {
  put(path("locked.txt"), "keep");
  chmod(path("locked.txt").c_str(), 0444);
  DataFile f;
  if (geteuid() != 0) {  // root writes anyway
    EXPECT_FALSE(f.Create(path("locked.txt")));
    EXPECT_EQ(f.ErrorCode(), EACCES);
  }
  DataFile missing;
  EXPECT_FALSE(missing.Create(path("no such folder/x.txt")));
  EXPECT_EQ(missing.ErrorCode(), ENOENT);
  EXPECT_EQ(contents(path("locked.txt")), "keep");
}

TEST_F(DataFiles, WritesToAFullDeviceAreReported) {
  DataFile f;
  ASSERT_TRUE(f.Create("/dev/full"));  // not a regular file: written in place
  EXPECT_TRUE(f.WriteData("buffered", 8));
  EXPECT_FALSE(f.Close());
  EXPECT_EQ(f.ErrorCode(), ENOSPC);
}

TEST_F(DataFiles, AReadFailureEndsTheStream) {
  CreateApplicationClass();
  CreateFileClasses();
  auto* file = new DataFile;
  ASSERT_TRUE(file->Open(dir, 1));  // a folder opens for reading here, but every read of it fails
  auto* in = static_cast<TextInputStreamObject*>(newTextInputStream(file));
  int lines = 0;
  while (!TextInputStreamEOF(in, 0) && lines < 10) velt_test::take(TextInputStreamReadLine(in)), ++lines;
  EXPECT_EQ(lines, 1);  // the first read fails and the stream is at its end
  EXPECT_EQ(file->ErrorCode(), EISDIR);
  RuntimeUnlockObject(in);
}

TEST_F(DataFiles, ReadOnlyFilesAndPermissions) {
  put(path("r.txt"), "read me");
  DataFile f;
  EXPECT_FALSE(f.Open(path("missing.txt"), 1));
  EXPECT_EQ(f.ErrorCode(), ENOENT);
  DataFile r;
  ASSERT_TRUE(r.Open(path("r.txt"), 1));
  EXPECT_FALSE(r.WriteData("x", 1));
  EXPECT_FALSE(r.SetLength(0));
  EXPECT_EQ(r.GetLength(), 7);
  EXPECT_TRUE(r.Close());
}

TEST_F(DataFiles, TemporaryFilesGoAwayWhenClosedOrAtShutdown) {
  DataFile closed;
  ASSERT_TRUE(closed.CreateTemporaryFile());
  std::string name = velt::nativePath(closed.TemporaryPath().c_str());
  EXPECT_TRUE(fs::exists(name));
  closed.Close();
  EXPECT_FALSE(fs::exists(name));

  auto* open = new DataFile;  // never closed by its owner
  ASSERT_TRUE(open->Create(path("pending.txt")));
  ASSERT_TRUE(open->WriteData("flushed at shutdown", 19));
  runShutdownAll();
  EXPECT_EQ(contents(path("pending.txt")), "flushed at shutdown");
  delete open;
}

TEST_F(DataFiles, PositionsBeyondTwoGigabytes) {
  const int64_t big = (int64_t(1) << 32) + 100;
  {
    DataFile f;
    ASSERT_TRUE(f.Create(path("sparse.bin")));
    ASSERT_TRUE(f.SetLength(big));
    ASSERT_TRUE(f.SeekFromStart(big - 2));
    ASSERT_TRUE(f.WriteData("xy", 2));
    ASSERT_TRUE(f.Close());
  }
  DataFile f;
  ASSERT_TRUE(f.Open(path("sparse.bin"), 3));
  EXPECT_EQ(f.GetLength(), big);
  ASSERT_TRUE(f.SeekFromStart(f.GetLength()));
  ASSERT_TRUE(f.WriteData("z", 1));
  ASSERT_TRUE(f.SeekFromStart(big - 2));
  char tail[3];
  uint32_t got = 0;
  ASSERT_TRUE(f.ReadData(tail, 3, &got));
  EXPECT_EQ(std::string(tail, got), "xyz");
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(int64_t(fs::file_size(path("sparse.bin"))), big + 1);
}

TEST_F(DataFiles, TextStreamsOverAFile) {
  CreateApplicationClass();
  CreateFileClasses();
  auto* file = new DataFile;
  ASSERT_TRUE(file->Create(path("lines.txt")));
  auto* out = static_cast<TextOutputStreamObject*>(newTextOutputStream(file));
  for (int i = 0; i < 3000; ++i) TextOutputStreamWriteLine(out, *velt_test::Text("line " + std::to_string(i)));
  RuntimeUnlockObject(out);  // closes
  auto* readFile = new DataFile;
  ASSERT_TRUE(readFile->Open(path("lines.txt"), 1));
  auto* in = static_cast<TextInputStreamObject*>(newTextInputStream(readFile));
  int n = 0;
  bool same = true;
  while (!TextInputStreamEOF(in, 0)) same = same && velt_test::take(TextInputStreamReadLine(in)) == "line " + std::to_string(n++);
  EXPECT_TRUE(same);
  EXPECT_EQ(n, 3000);
  RuntimeUnlockObject(in);
}
