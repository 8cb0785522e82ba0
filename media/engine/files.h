/* files.h: the engine's open files, numbered by the references its file procedures hand out. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/engine/engine_api.h"

namespace velt::media::engine {

/* Files longer than this are not read as movies. */
inline constexpr uint32_t kMaxMovieFileBytes = 256u << 20;

/* The bytes of open file fileRef from offset to its end, and the file's path; kNoErr, or an error
** for a bad reference, a read failure or a file longer than kMaxMovieFileBytes. */
OSErr readOpenFile(int16_t fileRef, uint32_t offset, std::vector<uint8_t>& bytes, std::string& path);

/* The whole file at path, with the same limits. */
OSErr readFileAt(const std::string& path, std::vector<uint8_t>& bytes);

/* Closes every file still open (when the engine stops). */
void closeAllFiles();

} // namespace velt::media::engine
