/* movie_list.h: the list of movie players that show a movie, each with its toolkit movie and
** controller, kept up by the main loop (MovieIdle), the window procedure (CheckMovieEvent), clicks
** (MovieClick) and window redraws (MovieRedraw). The player's pane is reached only through
** MoviePane, the player only as an object to raise its events on.
**
** Attaching a movie (AddMovie): play hints, the movie box moved to the pane's top-left corner, the
** window's port made current and given to the movie, a controller on the box (flags 9 for no
** controller, 13 for a badge, 1 for the standard controller), its flags (38), 52 with 0, looping
** (21) and palindrome (23) when set, the player's action filter; then the pane takes the
** controller's bounds (AutoResize) or the controller the pane's; a visible player draws it, an
** invisible one moves it off screen. The filter queues the player's events: a play or a stop for
** actions 8 and 55 (by their rate), a size change for 26; one equal to the last queued is not
** queued again. Queued events are delivered, in order, after Play, Stop, a click and each idle. */
#pragma once
#include <windows.h>

#include <cstdint>

#include "media/engine/engine_api.h"
#include "objects/objects.h"

namespace velt::media {

/* What the movie list needs of a player's pane, in its window's coordinates. */
class MoviePane {
public:
  virtual Rect bounds() = 0;
  virtual void setBounds(const Rect& r) = 0;
  virtual bool visible() = 0;
  /* The top-level native window the pane lives in. */
  virtual HWND window() = 0;

protected:
  ~MoviePane() = default;
};

/* The player's settings, as its properties hold them. */
struct MoviePlayerSettings {
  int32_t controller = 0;  // 0 none, 1 badge, any other value the standard controller
  bool border = false, hasStep = false, speaker = false, autoResize = false, looping = false, palindrome = false;
};

enum MovieEventKind : int32_t { kMoviePlayEvent = 0, kMovieStopEvent = 1, kMovieSizeEvent = 2 };

/* Runs the player's Play, Stop or ControllerSizeChanged handler (set by the player class). */
extern void (*gMovieEventHandler)(ObjectBase* player, MovieEventKind kind);

/* The toolkit's port of a top-level window, associated on first use; and its end, when the window
** goes. */
GrafPtr windowMoviePort(HWND window);
void releaseWindowMoviePort(HWND window);

/* Attaches movieObject (a "Movie", or nil) to player through pane; nothing without the toolkit,
** without a movie or when none can be obtained. */
void AddMovie(ObjectBase* player, MoviePane* pane, ObjectBase* movieObject, const MoviePlayerSettings& settings);
/* Removes the player's entries: their controllers, and the movies they own. */
void KillMovie(ObjectBase* player);
/* The Play and Stop methods; nothing for a player without an entry. */
void PlayMovie(ObjectBase* player);
void StopMovie(ObjectBase* player);
/* The player's controller, or null. */
MovieController getMoviePlayerController(ObjectBase* player);

/* Every entry: idle its controller, deliver its events. */
void MovieIdle();
/* Offers a message of window to every controller shown in it. */
void CheckMovieEvent(HWND window, const MSG& message);
/* A click in a player's pane (message is the click): always taken by the player. */
void MovieClick(MoviePane* pane, const MSG& message);
/* Every visible player of window draws its controller. */
void MovieRedraw(HWND window);
/* The pane was shown, hidden, or moved or resized. */
void ShowMovie(MoviePane* pane);
void HideMovie(MoviePane* pane);
void UpdateMoviePosition(MoviePane* pane);

} // namespace velt::media
