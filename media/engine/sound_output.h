/* sound_output.h: one stretch of 16-bit samples playing on the system's wave output. The device
** is opened when playing starts and released when it stops or ends; the whole stretch goes to the
** device at once, so nothing needs to run while it plays. The device reports the end by a message
** to the engine's window, which wakes the program's event loop. */
#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

namespace velt::media::engine {

class SoundOutput {
public:
  SoundOutput() = default;
  ~SoundOutput() { stop(); }
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  /* Plays frames (interleaved samples of channels) at rate; false, and nothing playing, when the
  ** device cannot be opened. The samples must stay until stop. Stops what played before. */
  bool start(const int16_t* samples, uint32_t frames, uint16_t channels, uint32_t rate);
  /* True from start until stop. */
  bool active() const { return device_ != nullptr; }
  /* True once the device has played every frame. */
  bool finished() const { return device_ && (header_.dwFlags & WHDR_DONE); }
  /* Stops at once, releases the device and answers how many frames were played. */
  uint32_t stop();

private:
  HWAVEOUT device_ = nullptr;
  WAVEHDR header_{};
  uint32_t frames_ = 0;
};

} // namespace velt::media::engine
