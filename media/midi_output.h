/* midi_output.h: the system's MIDI output device 0, reached by short messages. When the
** environment variable VELT_MIDI_LOG names a file, that file stands in for the device: opening,
** each message (its three bytes in hexadecimal, status first) and closing are appended to it as
** lines ("open", "90 3C 64", "close"), so that a test can read what a program sent. */
#pragma once
#include <cstdint>

namespace velt::media {

/* Opens the output; false when there is none. */
bool openMidiOutput();
/* Sends status | data1 << 8 | data2 << 16 (the device takes the low three bytes). */
void sendMidiMessage(uint32_t message);
void closeMidiOutput();

} // namespace velt::media
