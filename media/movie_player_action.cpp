/* movie_player_action.cpp: "MoviePlayerAction", a movie player's bound parts "getPlayAction" and
** "getStopAction" (mediaGetBoundPart). An action holds its player; told PerformAction it plays or
** stops the player, then tells its own action receivers. */
#include "abi/classlib.h"
#include "controls/callout.h"
#include "controls/binding/notifiers.h"
#include "library/strings/string_functions.h"
#include "library/strings/upper_map.h"
#include "media/movie_player.h"
#include "objects/classes/class_library.h"

namespace {

using velt::controls::NotifierHandler;

/* mPlay: 1 for the play action, 0 for the stop action. */
struct MoviePlayerActionObject : ObjectBase {
  ObjectBase* mPlayer;
  int32_t mPlay;
  NotifierHandler receivers;
};
static_assert(sizeof(void*) != 4 || sizeof(MoviePlayerActionObject) == velt::classlib::find("MoviePlayerAction")->size,
              "the layout of \"MoviePlayerAction\"");

ObjectDefinition moviePlayerActionClass;

MoviePlayerActionObject* action(ObjectBase* o) { return static_cast<MoviePlayerActionObject*>(o); }

void VELT_CDECL ActionDestructor(ObjectBase* o, ObjectDefinition*) {
  RuntimeUnlockObject(action(o)->mPlayer);
  action(o)->receivers.Clear();
}

} // namespace

void defineMoviePlayerActionClass() {
  moviePlayerActionClass.destructor = ActionDestructor;
  DefineLibraryClass(&moviePlayerActionClass, "MoviePlayerAction");
}

extern "C" {

ObjectBase* VELT_CDECL mediaGetBoundPart(ObjectBase* player, stringStorage* nameText) {
  std::string_view name = velt::textOf(nameText);
  bool play = velt::namesEqual(name, "getPlayAction");
  if (!play && !velt::namesEqual(name, "getStopAction")) return nullptr;
  MoviePlayerActionObject* a = action(CreateInstance(&moviePlayerActionClass));
  a->mPlayer = RuntimeLockObject(player);
  a->mPlay = play;
  return a;
}

void VELT_CDECL mpaPerformAction(ObjectBase* o) {
  velt::controls::HeldObject hold(o);
  if (action(o)->mPlay)
    RuntimeMediaPlay(action(o)->mPlayer);
  else
    RuntimeMediaStop(action(o)->mPlayer);
  velt::controls::PerformAction(action(o)->receivers);
}

void VELT_CDECL mpaAddActionNotificationReceiver(ObjectBase* o, ObjectBase* receiver) {
  action(o)->receivers.AddHandler(receiver);
}

void VELT_CDECL mpaRemoveActionNotificationReceiver(ObjectBase* o, ObjectBase* receiver) {
  action(o)->receivers.RemoveHandler(receiver);
}

} // extern "C"
