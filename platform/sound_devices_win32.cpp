/* sound_devices_win32.cpp: the multimedia and DirectSound libraries' routines, found on first use
** (see sound_devices.h). */
#include "platform/sound_devices.h"

#include "platform/system_library.h"

namespace {

// Forwards wave, MIDI and DirectSound calls to routines looked up by name at run time; this helper
// fixes the library for the winmm ones. Each wrapper stores its pointer in a function static on
// the first call, so later calls cost one null test, and a missing routine stays missing for the
// whole run. The name string must match the routine in decltype, because the cast in systemRoutine
// checks nothing.
template <class Routine>
Routine multimedia(const char* name) {
  return velt::systemRoutine<Routine>("winmm.dll", name);
}

} // namespace

namespace velt {

MMRESULT waveOutOpen(HWAVEOUT* device, UINT id, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD_PTR instance,
                     DWORD flags) {
  static const auto routine = multimedia<decltype(&::waveOutOpen)>("waveOutOpen");
  // Without the routine, device is not written, so callers must check the result before using the
  // handle.
  return routine ? routine(device, id, format, callback, instance, flags) : MMSYSERR_NODRIVER;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size) {
  static const auto routine = multimedia<decltype(&::waveOutPrepareHeader)>("waveOutPrepareHeader");
  return routine ? routine(device, header, size) : MMSYSERR_NODRIVER;
}

// The header must have been prepared on this device, and it and its data must stay in place until
// the device has finished with them.
MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size) {
  static const auto routine = multimedia<decltype(&::waveOutWrite)>("waveOutWrite");
  return routine ? routine(device, header, size) : MMSYSERR_NODRIVER;
}

MMRESULT waveOutGetPosition(HWAVEOUT device, MMTIME* at, UINT size) {
  static const auto routine = multimedia<decltype(&::waveOutGetPosition)>("waveOutGetPosition");
  return routine ? routine(device, at, size) : MMSYSERR_NODRIVER;
}

// Resetting hands back the buffers still queued, which lets them be unprepared and the device
// closed.
MMRESULT waveOutReset(HWAVEOUT device) {
  static const auto routine = multimedia<decltype(&::waveOutReset)>("waveOutReset");
  return routine ? routine(device) : MMSYSERR_NODRIVER;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size) {
  static const auto routine = multimedia<decltype(&::waveOutUnprepareHeader)>("waveOutUnprepareHeader");
  return routine ? routine(device, header, size) : MMSYSERR_NODRIVER;
}

MMRESULT waveOutClose(HWAVEOUT device) {
  static const auto routine = multimedia<decltype(&::waveOutClose)>("waveOutClose");
  return routine ? routine(device) : MMSYSERR_NODRIVER;
}

MMRESULT midiOutOpen(HMIDIOUT* device, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) {
  static const auto routine = multimedia<decltype(&::midiOutOpen)>("midiOutOpen");
  return routine ? routine(device, id, callback, instance, flags) : MMSYSERR_NODRIVER;
}

// The status byte is lowest, followed by the data bytes: 0x007F3C90 is status 0x90, note 0x3C
// (60), velocity 0x7F (127).
MMRESULT midiOutShortMsg(HMIDIOUT device, DWORD message) {
  static const auto routine = multimedia<decltype(&::midiOutShortMsg)>("midiOutShortMsg");
  return routine ? routine(device, message) : MMSYSERR_NODRIVER;
}

MMRESULT midiOutClose(HMIDIOUT device) {
  static const auto routine = multimedia<decltype(&::midiOutClose)>("midiOutClose");
  return routine ? routine(device) : MMSYSERR_NODRIVER;
}

HRESULT DirectSoundCreate(const GUID* device, IDirectSound** out, IUnknown* outer) {
  // This routine lives in dsound.dll, so it bypasses the winmm helper.
  static const auto routine = systemRoutine<decltype(&::DirectSoundCreate)>("dsound.dll", "DirectSoundCreate");
  return routine ? routine(device, out, outer) : DSERR_NODRIVER;
}

} // namespace velt
