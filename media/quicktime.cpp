/* quicktime.cpp: the connection (see quicktime.h). Connecting loads the engine, starts it with
** "InitializeQTML" (0) and "EnterMovies", then looks up every procedure by name in the order
** procedures.def lists them; an engine that cannot be loaded or started counts as missing, for good.
** The procedure pointers are the p-prefixed names; each wrapper calls through its pointer. */
#include "media/quicktime.h"

#include "media/engine/engine.h"

namespace velt::qtml {

namespace {

enum class State { Untried, Connected, Missing, Disconnected };
State gState = State::Untried;

#define MEDIA_PROC(result, name, params, args, failure) result(MEDIA_API* p##name) params = nullptr;
#define MEDIA_VOID_PROC(name, params, args) void(MEDIA_API* p##name) params = nullptr;
#include "media/engine/procedures.def"
#undef MEDIA_PROC
#undef MEDIA_VOID_PROC

template <class Procedure>
void lookUp(Procedure& p, const char* name) {
  p = reinterpret_cast<Procedure>(media::FindMediaProcedure(name));
}

void forgetProcedures() {
#define MEDIA_PROC(result, name, params, args, failure) p##name = nullptr;
#define MEDIA_VOID_PROC(name, params, args) p##name = nullptr;
#include "media/engine/procedures.def"
#undef MEDIA_PROC
#undef MEDIA_VOID_PROC
}

bool connect() {
  if (!media::LoadMediaEngine()) return false;
  lookUp(pInitializeQTML, "InitializeQTML");
  lookUp(pEnterMovies, "EnterMovies");
  if (!pInitializeQTML || !pEnterMovies || pInitializeQTML(0) != kNoErr || pEnterMovies() != kNoErr) {
    media::FreeMediaEngine();
    forgetProcedures();
    return false;
  }
#define MEDIA_PROC(result, name, params, args, failure) lookUp(p##name, #name);
#define MEDIA_VOID_PROC(name, params, args) lookUp(p##name, #name);
#include "media/engine/procedures.def"
#undef MEDIA_PROC
#undef MEDIA_VOID_PROC
  return true;
}

int32_t engineVersion() {
  int32_t version = 0;
  return Gestalt(kGestaltEngine, &version) == kNoErr ? version : 0;
}

} // namespace

#define MEDIA_PROC(result, name, params, args, failure) \
  result name params { return ConnectQuicktime() && p##name ? p##name args : failure; }
#define MEDIA_VOID_PROC(name, params, args) \
  void name params {                        \
    if (ConnectQuicktime() && p##name) p##name args; \
  }
#include "media/engine/procedures.def"
#undef MEDIA_PROC
#undef MEDIA_VOID_PROC

} // namespace velt::qtml

using namespace velt::qtml;

bool ConnectQuicktime() {
  if (gState == State::Untried) gState = connect() ? State::Connected : State::Missing;
  return gState == State::Connected;
}

void DisconnectQuicktime() {
  if (gState != State::Connected) return;
  if (pExitMovies) pExitMovies();
  if (pTerminateQTML) pTerminateQTML();
  velt::media::FreeMediaEngine();
  forgetProcedures();
  gState = State::Disconnected;
}

bool IsQuicktimeInstalled() {
  int32_t version;
  return gState == State::Connected || Gestalt(kGestaltEngine, &version) == kNoErr;
}

bool IsQuicktimeLoaded() {
  static bool loaded = false;
  if (!loaded) loaded = IsQuicktimeInstalled();
  return loaded;
}

bool IsQT25Installed() { return engineVersion() >= 0x02500000 && IsQuicktimeLoaded(); }
bool IsQT40Installed() { return engineVersion() >= 0x04000000 && IsQuicktimeLoaded(); }
