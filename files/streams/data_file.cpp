/* data_file.cpp: DataFile (see data_file.h). The system's file position is moved only when a read
** or write needs it elsewhere; seeks just move mPos. */
#include "files/streams/data_file.h"

#include <algorithm>
#include <cstring>

#include "library/allocator.h"
#include "loader/shutdown.h"

namespace velt {

/* Closes its file at shutdown; a file closed first destroys its cleaner. */
class DataFileCleaner : public runShutdownTask {
public:
  // The cleaner and its file point at each other, and whichever goes first clears the other's
  // pointer. DataFile::Close empties mFile, so the destructor then returns early.
  explicit DataFileCleaner(DataFile* file) : mFile(file) {}
  ~DataFileCleaner() override {
    if (!mFile) return;
    // Cleared before Close runs, because Close deletes the cleaner it finds in mCleaner and this
    // one is already being destroyed.
    mFile->mCleaner = nullptr;
    mFile->Close();
  }
  DataFile* mFile;
};

namespace {

/* The folder part of a path (through its last separator), "" when it has none. */
std::string folderOf(const std::string& path) {
  size_t last = path.find_last_of("\\/");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

} // namespace

// The result of Close is lost here, so a caller that must know whether a save succeeded has to
// call Close itself first.
DataFile::~DataFile() { Close(); }

// The buffer comes from OSalloc, so it has to go back through OSfree rather than the delete[] a
// plain unique_ptr to an array would use.
void DataFile::HeapFree::operator()(char* p) const { OSfree(p); }

/* The buffer, made on first use. */
char* DataFile::buffer() {
  if (!mBuf) mBuf.reset(static_cast<char*>(OSalloc(int32_t(kBufferSize))));
  return mBuf.get();
}

// Only the first error number is kept, so failures during later cleanup cannot hide the cause. The
// constant false lets callers record and return in one statement.
bool DataFile::fail() {
  if (!mError) mError = hostLastError();
  return false;
}

bool DataFile::opened(bool writable) {
  bWritable = writable;
  mPos = 0;
  mFilePos = 0;
  // A file opened only for reading has nothing to save or delete, so it gets no cleaner.
  if (writable || bDeleteOnClose) mCleaner = new DataFileCleaner(this);
  return true;
}

bool DataFile::Create(const std::string& path) {
  if (ph != kNoHostFile) return false;
  bCreating = true;
  if (hostIsFile(path.c_str())) {
    // The probe only tests that the old file can be written; its handle is closed again before the
    // new file is made.
    HostFile probe;
    if (!hostOpenFile(path.c_str(), true, probe)) return fail();  // the old file cannot be written
    hostCloseFile(probe);
    if (hostCreateUniqueFile(folderOf(path), savespec, ph)) {
      bReplacing = true;
      target = path;
      return opened(true);
    }
    // No new file can be made beside it: the old one is emptied in place, as a plain create would.
  }
  if (!hostCreateFile(path.c_str(), ph)) return fail();
  return opened(true);
}

bool DataFile::Open(const std::string& path, int32_t permission) {
  if (ph != kNoHostFile) return false;
  bool writable = permission != 1;
  if (!hostOpenFile(path.c_str(), writable, ph)) return fail();
  return opened(writable);
}

bool DataFile::CreateTemporaryFile() {
  if (ph != kNoHostFile) return false;
  std::string folder;
  if (!hostTemporaryFolder(folder) || !hostCreateUniqueFile(folder, savespec, ph)) return fail();
  bDeleteOnClose = true;
  return opened(true);
}

bool DataFile::seekTo(int64_t position) {
  if (mFilePos == position) return true;
  // The position counts as unknown until the seek succeeds, so after a failure the next call seeks
  // again instead of relying on a stale value.
  mFilePos = -1;
  if (!hostSeekFile(ph, position)) return fail();
  mFilePos = position;
  return true;
}

// Writes the pending bytes at mBufStart and leaves the mode idle. With nothing pending it still
// returns false after an earlier write failure, which is how ReadData and SeekFromStart come to
// report it.
bool DataFile::flushWrites() {
  if (mMode != Mode::kWriting) return !bError;
  // The buffer is given up before the write is tried, so bytes that fail to reach the file are not
  // written again by a later flush or by Close.
  mMode = Mode::kIdle;
  uint32_t length = mBufLen;
  mBufLen = 0;
  if (length == 0) return !bError;
  if (!seekTo(mBufStart) || !hostWriteFile(ph, mBuf.get(), length)) {
    mFilePos = -1;
    bError = true;
    return fail();
  }
  mFilePos += length;
  return true;
}

// Leaves mPos alone. After a 32,768-byte fill from 0 of which 100 bytes were read, mPos is 100 but
// mFilePos is 32,768, so a following write has to seek back.
void DataFile::dropReadBuffer() {
  if (mMode == Mode::kReading) mMode = Mode::kIdle, mBufLen = 0;
}

bool DataFile::ReadData(void* data, uint32_t count, uint32_t* read) {
  if (read) *read = 0;
  if (ph == kNoHostFile || !flushWrites()) return false;
  auto* out = static_cast<char*>(data);
  uint32_t total = 0;
  while (total < count) {
    // The subtraction below relies on mPos not being before mBufStart; SeekFromStart keeps this
    // true by dropping the buffer when it moves outside it.
    if (mMode == Mode::kReading && mPos < mBufStart + mBufLen) {
      auto at = uint32_t(mPos - mBufStart);
      uint32_t n = std::min(count - total, mBufLen - at);
      std::memcpy(out + total, mBuf.get() + at, n);
      total += n;
      mPos += n;
      continue;
    }
    dropReadBuffer();
    uint32_t got = 0;
    // The choice is made on what is still missing. With 1,000 bytes buffered, a read of 33,000
    // copies those and refills the buffer for the other 32,000, while a read of 40,000 takes its
    // last 39,000 straight into the caller's memory.
    bool direct = count - total >= kBufferSize;
    if (!seekTo(mPos) || !hostReadFile(ph, direct ? out + total : buffer(), direct ? count - total : kBufferSize, got)) {
      mFilePos = -1;
      bReadFailed = true;
      fail();
      break;
    }
    mFilePos += got;
    // A successful read of no bytes is the end of the file, not an error.
    if (got == 0) break;
    if (direct) {
      total += got;
      mPos += got;
    } else {
      mMode = Mode::kReading;
      mBufStart = mPos;
      mBufLen = got;
    }
  }
  if (read) *read = total;
  // Bytes that arrived before a failure still count as success with a short count; a later call
  // that gets none returns false, as bReadFailed stays set.
  return total > 0 || !bReadFailed;
}

bool DataFile::WriteData(const void* data, uint32_t count) {
  if (ph == kNoHostFile || !bWritable || bError) return false;
  dropReadBuffer();
  // The sum is taken in 64 bits so that a large count cannot wrap. With 32,000 bytes pending,
  // 1,000 more would make 33,000, so the 32,000 are flushed and the 1,000 start a new buffer.
  if (mMode == Mode::kWriting && mBufLen + uint64_t(count) > kBufferSize && !flushWrites()) return false;
  if (count >= kBufferSize) {  // too big to be worth copying
    if (!seekTo(mPos) || !hostWriteFile(ph, data, count)) {
      mFilePos = -1;
      bError = true;
      return fail();
    }
    mPos += count;
    mFilePos = mPos;
    return true;
  }
  if (mMode != Mode::kWriting) {
    buffer();
    mMode = Mode::kWriting;
    mBufStart = mPos;
    mBufLen = 0;
  }
  if (count) std::memcpy(mBuf.get() + mBufLen, data, count);
  mBufLen += count;
  mPos += count;
  return true;
}

bool DataFile::SeekFromStart(int64_t position) {
  if (ph == kNoHostFile || position < 0) return false;
  // Pending bytes belong at the old position and must be written before mPos moves. The move
  // happens even when this flush fails.
  bool ok = flushWrites();
  if (mMode == Mode::kReading && (position < mBufStart || position > mBufStart + mBufLen)) dropReadBuffer();
  mPos = position;
  return ok;
}

int64_t DataFile::GetLength() {
  if (ph == kNoHostFile) return 0;
  int64_t length = 0;
  if (!hostFileLength(ph, length)) {
    fail();
    return 0;
  }
  // Pending bytes may reach past the length the system knows: with 100 bytes on disk and 50
  // pending at 80, the length is 130.
  if (mMode == Mode::kWriting) length = std::max(length, mBufStart + mBufLen);
  return length;
}

bool DataFile::IsEOF() {
  if (bReadFailed) return true;
  // Unread buffered bytes settle the answer without asking the system for the length.
  if (mMode == Mode::kReading && mPos < mBufStart + mBufLen) return false;
  return mPos >= GetLength();
}

bool DataFile::SetLength(int64_t length) {
  if (ph == kNoHostFile || !bWritable || length < 0 || !flushWrites()) return false;
  dropReadBuffer();
  // Forgetting the system's position makes the next read or write seek to mPos, which is not
  // changed here even if it now lies past the end.
  mFilePos = -1;
  if (!hostSetFileLength(ph, length)) return fail();
  return true;
}

bool DataFile::Close() {
  if (mCleaner) {  // closing first: the cleaner goes without closing again
    auto* cleaner = static_cast<DataFileCleaner*>(mCleaner);
    mCleaner = nullptr;
    cleaner->mFile = nullptr;
    delete cleaner;
  }
  // Closing again gives the outcome of the earlier close.
  if (ph == kNoHostFile) return !bError;
  return finishClose();
}

/* A replacing save goes through to the disk before it takes the old file's place. */
bool DataFile::finishClose() {
  bool ok = flushWrites();
  if (ok && bReplacing && !hostSyncFile(ph)) ok = fail();
  // The handle is closed even after a failed flush or sync; the order of the operands matters.
  if (!hostCloseFile(ph) && ok) ok = fail();
  ph = kNoHostFile;
  mMode = Mode::kIdle;
  mBuf.reset();
  if (!ok) bError = true;
  if (bReplacing) {
    bReplacing = false;
    // This comes after the close, and bError also covers writes that failed long before, so an
    // incomplete new file never replaces the old one.
    if (!bError && !hostReplaceFile(target.c_str(), savespec.c_str())) bError = true, fail();
    if (bError) hostDeleteFile(savespec.c_str());
  }
  if (bDeleteOnClose) hostDeleteFile(savespec.c_str());
  return !bError;
}

} // namespace velt
