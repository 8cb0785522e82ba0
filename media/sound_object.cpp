/* sound_object.cpp: the "Sound" class (see sound_object.h). The DirectSound object cooperates at
** the normal level with the window the window layer names, else with a hidden window of its own
** ("VTSoundWnd"); if it cannot be made, buffered sounds stay silent. */
#include "media/sound_object.h"

#include <cstring>

#include "media/media_hooks.h"
#include "objects/classes/class_library.h"
#include "platform/sound_devices.h"

ObjectDefinition soundClass;

namespace velt::media {
HWND (*gSoundOwnerWindow)() = nullptr;
}

namespace {

LPDIRECTSOUND glpDS = nullptr;
bool gSoundTried = false;

SoundObject* asSound(ObjectBase* o) { return static_cast<SoundObject*>(o); }
IDirectSoundBuffer* bufferOf(ObjectBase* o) { return static_cast<IDirectSoundBuffer*>(asSound(o)->buffer); }

HWND ownSoundWindow() {
  static HWND window = nullptr;
  if (window) return window;
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "VTSoundWnd";
  RegisterClassA(&wc);
  window = CreateWindowExA(0, "VTSoundWnd", "", WS_POPUP, -100, -100, 20, 20, nullptr, nullptr, wc.hInstance, nullptr);
  return window;
}

/* The DirectSound object, made on the first call; null when it cannot be. */
LPDIRECTSOUND directSound() {
  if (gSoundTried) return glpDS;
  gSoundTried = true;
  if (FAILED(velt::DirectSoundCreate(nullptr, &glpDS, nullptr))) return glpDS = nullptr;
  HWND owner = velt::media::gSoundOwnerWindow ? velt::media::gSoundOwnerWindow() : nullptr;
  if (!owner) owner = ownSoundWindow();
  glpDS->SetCooperativeLevel(owner, DSSCL_NORMAL);
  return glpDS;
}

/* The sound's buffer, made and filled on its first play: PCM, one channel, 22,050 samples a second,
** 8 bits. */
IDirectSoundBuffer* soundBuffer(ObjectBase* sound) {
  SoundObject* s = asSound(sound);
  if (s->buffer || !s->dataLength) return bufferOf(sound);
  LPDIRECTSOUND ds = directSound();
  if (!ds) return nullptr;
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0};
  DSBUFFERDESC desc{};
  desc.dwSize = 20;
  desc.dwBufferBytes = s->dataLength;
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(ds->CreateSoundBuffer(&desc, &buffer, nullptr))) return nullptr;
  void *first, *second;
  DWORD firstBytes, secondBytes;
  if (SUCCEEDED(buffer->Lock(0, s->dataLength, &first, &firstBytes, &second, &secondBytes, 0))) {
    std::memcpy(first, s->data, firstBytes);
    if (second) std::memcpy(second, s->data + firstBytes, secondBytes);
    buffer->Unlock(first, firstBytes, second, secondBytes);
  }
  s->buffer = buffer;
  return buffer;
}

void play(ObjectBase* sound, DWORD flags) {
  if (!sound) return;
  if (IDirectSoundBuffer* buffer = soundBuffer(sound)) {
    buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, flags);
  }
}

void VELT_CDECL soundDestructor(ObjectBase* sound, ObjectDefinition*) {
  if (IDirectSoundBuffer* buffer = bufferOf(sound)) {
    buffer->Stop();
    buffer->Release();
  }
  asSound(sound)->buffer = nullptr;
  RuntimeUnlockObject(asSound(sound)->file);
}

} // namespace

void defineSoundClass() {
  soundClass.destructor = soundDestructor;
  DefineLibraryClass(&soundClass, "Sound");
}

ObjectBase* NewSoundObject(const uint8_t* data, uint32_t length) {
  SoundObject* s = asSound(CreateInstance(&soundClass));
  s->data = data;
  s->dataLength = length;
  return s;
}

void Win32ShutdownSound() {
  if (glpDS) glpDS->Release();
  glpDS = nullptr;
}

extern "C" {

void VELT_CDECL soundPlay(ObjectBase* sound) { play(sound, 0); }

void VELT_CDECL soundPlayLooping(ObjectBase* sound) { play(sound, DSBPLAY_LOOPING); }

void VELT_CDECL soundStop(ObjectBase* sound) {
  if (IDirectSoundBuffer* buffer = sound ? bufferOf(sound) : nullptr) buffer->Stop();
}

bool VELT_CDECL soundIsPlaying(ObjectBase* sound) {
  IDirectSoundBuffer* buffer = sound ? bufferOf(sound) : nullptr;
  DWORD status = 0;
  return buffer && SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

/* Files are not opened as sounds on this system. */
ObjectBase* VELT_CDECL FolderItemOpenSound(ObjectBase*) { return nullptr; }

} // extern "C"
