/* sound_devices.h: the system's wave and MIDI outputs and DirectSound, through their libraries
** loaded by the first call (see system_library.h). Each answers as the system routine of the same
** name; without its library, MMSYSERR_NODRIVER (DSERR_NODRIVER for DirectSoundCreate). */
#pragma once
#include <windows.h>
#include <dsound.h>
#include <mmsystem.h>

namespace velt {

MMRESULT waveOutOpen(HWAVEOUT* device, UINT id, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD_PTR instance,
                     DWORD flags);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size);
MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size);
MMRESULT waveOutGetPosition(HWAVEOUT device, MMTIME* at, UINT size);
MMRESULT waveOutReset(HWAVEOUT device);
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size);
MMRESULT waveOutClose(HWAVEOUT device);
MMRESULT midiOutOpen(HMIDIOUT* device, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT midiOutShortMsg(HMIDIOUT device, DWORD message);
MMRESULT midiOutClose(HMIDIOUT device);
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** out, IUnknown* outer);

} // namespace velt
