/* movie_resources.cpp: FindQTFileResource: the file-resource table read through the movie
** toolkit's file calls, so that the toolkit can make a movie from the same open file. The file is
** opened on first use and kept open for the rest of the run. */
#include "abi/payload_format.h"
#include "loader/fileres.h"
#include "loader/loader.h"
#include "media/quicktime.h"

namespace {

using namespace velt::qtml;

class ToolkitFile : public velt::RandomAccessFile {
public:
  explicit ToolkitFile(int16_t ref) : ref_(ref) {}
  bool readAt(uint64_t offset, void* out, uint32_t count) override {
    int32_t n = int32_t(count);
    return offset <= INT32_MAX && count <= INT32_MAX && SetFPos(ref_, kFromStart, int32_t(offset)) == kNoErr &&
           FSRead(ref_, &n, out) == kNoErr;
  }

private:
  int16_t ref_;
};

} // namespace

bool FindQTFileResource(int32_t index, int16_t* fileRef, uint32_t* offset) {
  static int16_t ref = 0;  // 0 until the file is open
  if (index <= 0 || gFileResOffset == velt::payload::kNoFileResources) return false;
  if (!ref) {
    std::string name;
    FSSpec fileSpec;
    if (!fileResourceFileName(name) || FSMakeFSSpec(0, 0, name.c_str(), &fileSpec) != kNoErr ||
        FSpOpenDF(&fileSpec, kReadPermission, &ref) != kNoErr) {
      ref = 0;
      return false;
    }
  }
  ToolkitFile file(ref);
  uint64_t at = 0;
  if (!velt::fileResourceOffset(file, gFileResOffset, index, at) || at > INT32_MAX) return false;
  *fileRef = ref;
  *offset = uint32_t(at);
  return true;
}
