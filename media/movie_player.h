/* movie_player.h: the "MoviePlayer" control: one movie shown in a pane of its own (a native child
** window of the runtime's pane class), with or without the toolkit's controller, attached to the
** movie list whenever both the pane and a movie exist. Closing the pane (or its window) and
** destroying the player take the player off the list, which stops what it plays. */
#pragma once
#include <cstdint>

#include "objects/objects.h"
#include "ui/runtime_view.h"

struct MoviePlayerObject : velt::ui::RuntimeControl {
  int32_t controller;  // 0 none, 1 badge, any other value the standard controller
  uint8_t border, hasStep, speaker, autoResize, looping, palindrome;
  ObjectBase* movie;   // the "Movie" shown, retained; or nil
};
static_assert(sizeof(void*) != 4 || sizeof(MoviePlayerObject) == 104, "the instance layout of \"MoviePlayer\"");

extern ObjectDefinition moviePlayerClass;

/* Registers "MoviePlayer" (after the window classes). */
void defineMoviePlayerClass();

extern "C" {
void VELT_CDECL mediaMovieSetter(ObjectBase* player, int32_t param, ObjectBase* movie);
void VELT_CDECL RuntimeMediaPlay(ObjectBase* player);
void VELT_CDECL RuntimeMediaStop(ObjectBase* player);
int32_t VELT_CDECL mediaControllerWidthGetter(ObjectBase* player, int32_t param);
int32_t VELT_CDECL mediaControllerHeightGetter(ObjectBase* player, int32_t param);
int32_t VELT_CDECL mediaMovieControllerGetter(ObjectBase* player, int32_t param);
}
