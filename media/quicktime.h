/* quicktime.h: the connection to the movie toolkit, here the media engine (media/engine): made on
** the first call that needs it, remembered (success or failure) for the rest of the run, ended by
** DisconnectQuicktime. Every procedure of the engine is reached through a wrapper of the same
** name in velt::qtml that connects first and, without the engine, answers its failure value (an
** error code, null or 0) and does nothing else. */
#pragma once
#include "media/engine/engine_api.h"

extern "C" {
/* Loads and starts the engine on the first call; every later call answers the first one's result. */
bool ConnectQuicktime();
/* Stops and frees a connected engine (at the end of the run); nothing connects again afterwards. */
void DisconnectQuicktime();
/* Connected, or the engine answers the "qtim" selector. */
bool IsQuicktimeInstalled();
/* IsQuicktimeInstalled, remembering a true answer. */
bool IsQuicktimeLoaded();
/* The engine's version is at least 2.5 (4.0) and it is loaded. */
bool IsQT25Installed();
bool IsQT40Installed();
}

namespace velt::qtml {

using namespace velt::media;  // the engine's types and codes

#define MEDIA_PROC(result, name, params, args, failure) result name params;
#define MEDIA_VOID_PROC(name, params, args) void name params;
#include "media/engine/procedures.def"
#undef MEDIA_PROC
#undef MEDIA_VOID_PROC

} // namespace velt::qtml
