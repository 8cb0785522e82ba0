/* midi_output.cpp: the MIDI output (see midi_output.h): the multimedia library's device 0, or the
** log file that stands in for it. */
#include "media/midi_output.h"

#include <cstdio>
#include <cstdlib>

#include "platform/sound_devices.h"

namespace velt::media {

namespace {

HMIDIOUT gDevice = nullptr;
bool gLogging = false;

// The file is opened and closed again for each line, so a reader sees a message once it is sent;
// binary mode keeps \r\n from turning into \r\r\n.
void logLine(const char* text) {
  const char* path = std::getenv("VELT_MIDI_LOG");
  if (FILE* f = path ? std::fopen(path, "ab") : nullptr) {
    std::fprintf(f, "%s\r\n", text);
    std::fclose(f);
  }
}

} // namespace

bool openMidiOutput() {
  const char* log = std::getenv("VELT_MIDI_LOG");
  // An empty value counts as unset. Logging takes precedence, and the device is then not opened at
  // all.
  if (log && *log) {
    gLogging = true;
    logLine("open");
    return true;
  }
  if (velt::midiOutOpen(&gDevice, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) gDevice = nullptr;
  return gDevice != nullptr;
}

void sendMidiMessage(uint32_t message) {
  if (gLogging) {
    char text[16];
    // The status sits in the low byte, so 0x643C90 prints as "90 3C 64".
    std::snprintf(text, sizeof text, "%02X %02X %02X", message & 0xFF, (message >> 8) & 0xFF, (message >> 16) & 0xFF);
    logLine(text);
  } else if (gDevice) {
    velt::midiOutShortMsg(gDevice, message);
  }
}

void closeMidiOutput() {
  if (gLogging) logLine("close");
  if (gDevice) velt::midiOutClose(gDevice);
  gDevice = nullptr;
  // Clearing both lets the next open choose afresh between file and device.
  gLogging = false;
}

} // namespace velt::media
