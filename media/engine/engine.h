/* engine.h: the media engine, our stand-in for an outside movie toolkit: its procedures, declared
** from procedures.def, and the engine as a module that a caller loads, searches by procedure name
** and frees. Nothing else of the engine is visible outside media/engine. */
#pragma once
#include "media/engine/engine_api.h"

namespace velt::media::engine {

#define MEDIA_PROC(result, name, params, args, failure) result MEDIA_API name params;
#define MEDIA_VOID_PROC(name, params, args) void MEDIA_API name params;
#include "media/engine/procedures.def"
#undef MEDIA_PROC
#undef MEDIA_VOID_PROC

} // namespace velt::media::engine

namespace velt::media {

/* Makes the engine available; false when it is not (the environment variable VELT_MEDIA_ENGINE
** set to "off" takes it away, so that a program can be run as on a system without it). */
bool LoadMediaEngine();
/* The procedure of that exact name, or null (also while the engine is not loaded). */
void* FindMediaProcedure(const char* name);
/* Makes the engine unavailable again. */
void FreeMediaEngine();

} // namespace velt::media
