/* settings.h: the application's settings stream and its compiled constants.
** Contract: a stream is taken whole or refused; a refused stream leaves nothing half-read, and
** more than the 12 compiled constants the runtime holds is refused rather than cut short. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/paths/file_types.h"

namespace velt {

struct Settings {
  bool threed = false;
  int32_t language = 0;
  std::vector<FileTypeEntry> fileTypes;
  std::vector<std::string> constants;  // compiled constants in index order, at most 12
  bool mdi = false;
  std::string mdiCaption;
};

bool readSettings(const uint8_t* stream, uint32_t length, Settings& out, std::string& error);

/* The writer veltc uses; the inverse of readSettings. */
std::string writeSettings(const Settings& settings);

/* The caption of the runtime's message boxes: the multiple-document frame's caption when the
** program asked for that frame, otherwise "Message". */
const char* messageCaption(const Settings& settings);

/* Constant index when index is below the number of constants loaded, otherwise empty. */
std::string_view compiledConstant(const Settings& settings, int32_t index);

} // namespace velt
