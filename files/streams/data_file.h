/* data_file.h: DataFile, the disk-file form of RandomAccessMechanism, buffered for reading and for
** writing (one buffer, used for whichever the file is doing; a write never costs a system call
** until the buffer fills), at 64-bit positions.
**
** Saving never destroys the old file: Create on an existing file writes a new file of its own beside
** it, in the same folder, and puts it in the old one's place only when Close succeeds; a write that
** failed, a close that failed or a program that never got to Close leaves the old file as it was.
** A file that is open for writing is closed (and a save completed) at shutdown at the latest, by
** its DataFileCleaner; temporary files are deleted then.
**
** The first failure of a write, a flush or the final replace is kept: later writes fail too,
** Close reports it, and ErrorCode() names it. A read failure leaves the file at its end. */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "files/streams/mechanism.h"
#include "platform/host_file.h"

class runShutdownTask;

namespace velt {

class DataFile : public RandomAccessMechanism {
public:
  DataFile() = default;
  ~DataFile() override;  // Close
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  /* A new empty file at path for reading and writing; an existing one is replaced at Close (see
  ** above), and must be writable now: otherwise nothing is created and the call fails. */
  bool Create(const std::string& path);
  /* An existing file: permission 1 reads, any other reads and writes in place. */
  bool Open(const std::string& path, int32_t permission);
  /* A new file with a unique name in the temporary folder, deleted when closed. */
  bool CreateTemporaryFile();
  /* The temporary file's path (a replacing save's new file, or a temporary file). */
  const std::string& TemporaryPath() const { return savespec; }

  bool ReadData(void* data, uint32_t count, uint32_t* read) override;
  bool WriteData(const void* data, uint32_t count) override;
  bool Close() override;
  bool IsEOF() override;
  bool SeekFromStart(int64_t position) override;
  int64_t GetLength() override;
  bool SetLength(int64_t length) override;
  int64_t GetPosition() override { return mPos; }
  int32_t ErrorCode() const override { return mError; }

  static constexpr uint32_t kBufferSize = 32768;

private:
  friend class DataFileCleaner;
  enum class Mode : uint8_t { kIdle, kReading, kWriting };

  bool opened(bool writable);
  char* buffer();
  bool fail();  // records the system's error; false
  bool flushWrites();
  void dropReadBuffer();
  bool seekTo(int64_t position);
  bool finishClose();

  HostFile ph = kNoHostFile;
  bool bError = false;       // a write, flush or replace failed
  bool bReadFailed = false;  // a read failed: the file counts as ended
  bool bCreating = false;
  bool bReplacing = false;   // savespec is to replace target at Close
  bool bDeleteOnClose = false;
  bool bWritable = false;
  int32_t mError = 0;
  std::string savespec;  // the temporary file
  std::string target;    // the file a replacing save replaces
  runShutdownTask* mCleaner = nullptr;

  /* The buffer: while reading, the file's bytes [mBufStart, mBufStart + mBufLen) with mPos inside;
  ** while writing, bytes still to be written at mBufStart, mPos at their end. */
  struct HeapFree {
    void operator()(char* p) const;
  };
  std::unique_ptr<char[], HeapFree> mBuf;  // from the runtime's heap: running out ends the process
  Mode mMode = Mode::kIdle;
  int64_t mBufStart = 0;
  uint32_t mBufLen = 0;
  int64_t mPos = 0;
  int64_t mFilePos = -1;  // the system's file position, -1 when not known
};

} // namespace velt
