/* note_channels.cpp: the note players' output and channels (see note_channels.h). */
#include "media/note_channels.h"

#include "media/midi_output.h"

namespace velt::media {

namespace {

bool gOutputOpen = false;
int32_t gPlayers = 0;
bool gChannelUsed[16] = {};

} // namespace

bool noteChannelTaken(int32_t& channel) {
  // The player is counted even when it gets no output or channel, so each call needs its matching
  // noteChannelFreed. A failed opening is not retried until the count has returned to 0.
  if (gPlayers++ == 0) gOutputOpen = openMidiOutput();
  if (!gOutputOpen) return false;
  for (channel = 0; channel < 16; ++channel)
    if (!gChannelUsed[channel]) {
      gChannelUsed[channel] = true;
      return true;
    }
  return false;
}

void noteChannelFreed(int32_t channel, bool owned) {
  if (owned && channel >= 0 && channel < 16) gChannelUsed[channel] = false;
  if (gPlayers > 0 && --gPlayers == 0 && gOutputOpen) {
    closeMidiOutput();
    gOutputOpen = false;
  }
}

void sendNote(int32_t channel, int32_t note, int32_t velocity) {
  // Channel 2, note 60, velocity 100 packs to 0x643C92; with velocity 0 it becomes 0x403C82.
  uint32_t status = velocity != 0 ? 0x90u + uint32_t(channel) : 0x80u + uint32_t(channel);
  uint32_t second = velocity != 0 ? uint32_t(velocity) : 64u;
  sendMidiMessage(status | uint32_t(note) << 8 | second << 16);
}

void sendProgram(int32_t channel, int32_t program) { sendMidiMessage((0xC0u + uint32_t(channel)) | uint32_t(program) << 8); }

} // namespace velt::media
