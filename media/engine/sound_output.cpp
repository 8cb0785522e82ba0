/* sound_output.cpp: SoundOutput (see sound_output.h) on the wave output through the wave mapper,
** which converts for the device when it cannot take the format as it is. */
#include "media/engine/sound_output.h"

#include "media/engine/engine_window.h"
#include "platform/sound_devices.h"

namespace velt::media::engine {

// Opens the wave device for one block of samples and hands the block over whole. An open device_
// marks the output as active, and stop closes it and counts the frames played. start calls stop
// first, and again if the block cannot be queued, so a failed start leaves no device open.
bool SoundOutput::start(const int16_t* samples, uint32_t frames, uint16_t channels, uint32_t rate) {
  stop();
  if (!samples || frames == 0) return false;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = 16;
  // Bytes per frame: 4 for stereo, which at 44100 frames a second makes 176400 bytes a second.
  format.nBlockAlign = WORD(channels * 2);
  format.nAvgBytesPerSec = rate * format.nBlockAlign;
  HWND notify = engineWindow();
  if (velt::waveOutOpen(&device_, WAVE_MAPPER, &format, DWORD_PTR(notify), 0, notify ? CALLBACK_WINDOW : CALLBACK_NULL) !=
      MMSYSERR_NOERROR) {
    device_ = nullptr;
    return false;
  }
  header_ = WAVEHDR{};
  header_.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(samples));
  header_.dwBufferLength = frames * format.nBlockAlign;
  frames_ = frames;
  if (velt::waveOutPrepareHeader(device_, &header_, sizeof header_) != MMSYSERR_NOERROR ||
      velt::waveOutWrite(device_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
    stop();
    return false;
  }
  return true;
}

uint32_t SoundOutput::stop() {
  if (!device_) return 0;
  MMTIME at{};
  at.wType = TIME_SAMPLES;
  uint32_t played = frames_;
  // A finished block counts in full. The device may answer in another unit than asked, hence the
  // check of wType.
  if (!(header_.dwFlags & WHDR_DONE) && velt::waveOutGetPosition(device_, &at, sizeof at) == MMSYSERR_NOERROR &&
      at.wType == TIME_SAMPLES)
    played = at.u.sample < frames_ ? at.u.sample : frames_;
  // Reset must come first: a block still queued can be neither unprepared nor have its device
  // closed.
  velt::waveOutReset(device_);
  velt::waveOutUnprepareHeader(device_, &header_, sizeof header_);
  velt::waveOutClose(device_);
  device_ = nullptr;
  return played;
}

} // namespace velt::media::engine
