/* sound_object.h: the "Sound" class: sample data stored with the application (8-bit unsigned mono
** at 22,050 samples per second), played through DirectSound from a buffer made on its first play.
** The DirectSound object is made on the first play in the process and released at shutdown. Files
** are not opened as sounds on this system, so no sound here has a file. */
#pragma once
#include <cstdint>

#include "objects/objects.h"

struct SoundObject : ObjectBase {
  uint32_t dataLength;
  const uint8_t* data;   // in place in the payload's data block
  void* buffer;          // the DirectSound buffer, made on the first play
  ObjectBase* file;      // a sound file's FolderItem: always nil on this system
};
static_assert(sizeof(void*) != 4 || sizeof(SoundObject) == 40, "the instance layout of \"Sound\"");

extern ObjectDefinition soundClass;

/* A new "Sound" over stored sample data (a sound project object). */
ObjectBase* NewSoundObject(const uint8_t* data, uint32_t length);

/* Releases the DirectSound object (at shutdown). */
void Win32ShutdownSound();

extern "C" {
void VELT_CDECL soundPlay(ObjectBase* sound);
void VELT_CDECL soundPlayLooping(ObjectBase* sound);
void VELT_CDECL soundStop(ObjectBase* sound);
bool VELT_CDECL soundIsPlaying(ObjectBase* sound);
ObjectBase* VELT_CDECL FolderItemOpenSound(ObjectBase* file);
}
