/* media_hooks.h: what the media classes need from start-up and the window layer, set by the loader
** before the application's code runs (media/ never calls the loader itself). */
#pragma once
#include <windows.h>

#include <cstdint>

namespace velt::media {

/* Finds stored file resource `index` through the toolkit's file calls: the toolkit's reference to
** the open file, and the resource's absolute offset in it; false when there is none. */
extern bool (*gFindQTFileResource)(int32_t index, int16_t* fileRef, uint32_t* offset);

/* The window sounds cooperate with (the multiple-document frame, else the window carrying the
** menu bar), or null, when the sound layer makes a hidden window of its own. */
extern HWND (*gSoundOwnerWindow)();

} // namespace velt::media
