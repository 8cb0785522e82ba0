/* note_channels.h: what the note players share: the MIDI output, open while at least one note
** player lives, and its 16 channels, each owned by at most one player. A player's messages are
** packed as the device takes them; note and velocity are not limited to 0 .. 127, so larger values
** spill into the neighbouring bytes. */
#pragma once
#include <cstdint>

namespace velt::media {

/* A new note player: the first opens the output; with the output open, it takes the lowest free
** channel (channel, true) unless all 16 are taken (false). */
bool noteChannelTaken(int32_t& channel);
/* A note player goes: its channel (if it owned one) is freed; the last closes the output. */
void noteChannelFreed(int32_t channel, bool owned);

/* Note on (0x90 + channel, note, velocity), or with velocity 0 note off (0x80 + channel, note, 64). */
void sendNote(int32_t channel, int32_t note, int32_t velocity);
/* Program change: 0xC0 + channel, program. */
void sendProgram(int32_t channel, int32_t program);

} // namespace velt::media
