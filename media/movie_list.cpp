/* movie_list.cpp: the movie list (see movie_list.h). Entries are walked through a copy taken
** before any handler runs, and each is looked up again before it is used, because a handler may
** replace or close players and so remove entries. */
#include "media/movie_list.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "media/movie_object.h"
#include "media/quicktime.h"

namespace velt::media {

void (*gMovieEventHandler)(ObjectBase* player, MovieEventKind kind) = nullptr;

namespace {

using namespace velt::qtml;

// A hidden player keeps its entry and controller, which MovieIdle goes on idling; only the
// controller's place changes.
constexpr Rect kOffScreen{32000, 32000, 32100, 32100};

struct MovieListEntry {
  MovieListEntry* next;
  bool owned;  // the entry disposes of the movie
  Movie movie;
  MovieController controller;
  MoviePane* pane;
  ObjectBase* player;
  std::deque<MovieEventKind> pending;
  // -1 equals no event kind, so an entry's first event is always queued.
  int32_t lastQueued = -1;
};

MovieListEntry* gMovieList = nullptr;

// Compares addresses only and never reads through e, so it can be asked about an entry that has
// already been deleted.
bool alive(const MovieListEntry* e) {
  for (MovieListEntry* p = gMovieList; p; p = p->next)
    if (p == e) return true;
  return false;
}

std::vector<MovieListEntry*> entries() {
  std::vector<MovieListEntry*> all;
  for (MovieListEntry* p = gMovieList; p; p = p->next) all.push_back(p);
  return all;
}

MovieListEntry* entryOf(ObjectBase* player) {
  for (MovieListEntry* p = gMovieList; p; p = p->next)
    if (p->player == player) return p;
  return nullptr;
}

// The toolkit calls this from inside its own controller calls, so it only queues; handlers run
// later from deliver, once the toolkit call has returned. Returning 0 lets the controller carry
// out the action itself.
uint8_t MEDIA_API playerFilter(MovieController mc, int16_t action, void* params, int32_t) {
  MovieListEntry* e = gMovieList;
  while (e && e->controller != mc) e = e->next;
  if (!e) return 0;
  int32_t kind = -1;
  // The rate travels in the pointer value itself: null is rate 0 and counts as a stop, while the
  // 0x10000 passed by PlayMovie counts as a play.
  if (action == kActionPlay || action == kActionPrerollAndPlay) kind = params ? kMoviePlayEvent : kMovieStopEvent;
  else if (action == kActionSizeChanged) kind = kMovieSizeEvent;
  if (kind >= 0 && kind != e->lastQueued) {
    e->pending.push_back(MovieEventKind(kind));
    e->lastQueued = kind;
  }
  return 0;
}

/* Runs the entry's queued events in order; a handler may remove the entry. */
void deliver(MovieListEntry* e) {
  // The handler may delete e, so alive is asked before pending is touched on each round, and the
  // event is popped and the player read before the call. Events queued meanwhile by a handler are
  // delivered in the same loop.
  while (alive(e) && !e->pending.empty()) {
    MovieEventKind kind = e->pending.front();
    e->pending.pop_front();
    ObjectBase* player = e->player;
    if (gMovieEventHandler) gMovieEventHandler(player, kind);
  }
}

/* The controller's place: the pane's bounds where the pane is shown, else off screen. */
void placeController(MovieListEntry* e) {
  Rect r = e->pane->visible() ? e->pane->bounds() : kOffScreen;
  MCSetControllerBoundsRect(e->controller, &r);
}

// The controller works on the movie, so it goes first. A movie that is not owned stays with its
// "Movie" object.
void dispose(MovieListEntry* e) {
  DisposeMovieController(e->controller);
  if (e->owned) DisposeMovie(e->movie);
  delete e;
}

} // namespace

GrafPtr windowMoviePort(HWND window) {
  GrafPtr port = GetHWNDPort(window);
  return port ? port : CreatePortAssociation(window, nullptr, 0);
}

void releaseWindowMoviePort(HWND window) {
  if (GrafPtr port = GetHWNDPort(window)) DestroyPortAssociation(port);
}

void AddMovie(ObjectBase* player, MoviePane* pane, ObjectBase* movieObject, const MoviePlayerSettings& s) {
  if (!movieObject || !IsQuicktimeLoaded()) return;  // a player without a movie needs no connection
  bool owned = false;
  Movie movie = GetMovieObjectMovie(movieObject, &owned);
  if (!movie) return;
  // The entry points at the current head but is not linked in yet, so a failed controller only
  // needs the entry deleted and the owned movie disposed of.
  auto* e = new MovieListEntry{gMovieList, owned, movie, nullptr, pane, player, {}};
  SetMoviePlayHints(movie, 0x80000, 0x80000);
  Rect box, at = pane->bounds();
  GetMovieBox(movie, &box);
  // Keeps the movie's size and takes the pane's corner: a box of 240 high by 320 wide in a pane at
  // top 20, left 10 becomes top 20, left 10, bottom 260, right 330.
  box = Rect{at.top, at.left, int16_t(at.top + box.bottom - box.top), int16_t(at.left + box.right - box.left)};
  GrafPtr port = windowMoviePort(pane->window());
  SetGWorld(port, nullptr);
  SetMovieGWorld(movie, port, nullptr);
  int32_t flags = s.controller == 0 ? 9 : s.controller == 1 ? 13 : 1;
  e->controller = NewMovieController(movie, &box, flags);
  if (!e->controller) {
    if (owned) DisposeMovie(movie);
    delete e;
    return;
  }
  // Linked before the filter is installed and the pane resized, because playerFilter and
  // UpdateMoviePosition both find the entry through the list.
  gMovieList = e;
  // The toolkit's bits take parts away, so each setting is inverted: border and speaker on with
  // hasStep off gives kFlagNoStepButtons alone.
  int32_t barFlags = (s.border ? 0 : kFlagNoFrame) | (s.hasStep ? 0 : kFlagNoStepButtons) | (s.speaker ? 0 : kFlagNoSpeaker);
  auto value = [](int32_t v) { return reinterpret_cast<void*>(intptr_t(v)); };
  MCDoAction(e->controller, kActionSetFlags, value(barFlags));
  MCDoAction(e->controller, kActionSetClickPlays, value(0));
  if (s.looping) MCDoAction(e->controller, kActionSetLooping, value(1));
  if (s.palindrome) MCDoAction(e->controller, kActionSetPalindrome, value(1));
  MCSetActionFilterWithRefCon(e->controller, playerFilter, 0);
  if (s.autoResize) {
    Rect c;
    MCGetControllerBoundsRect(e->controller, &c);
    // For a MediaPane this goes through MovePane, which calls UpdateMoviePosition and so places
    // the controller again on the new bounds.
    pane->setBounds(Rect{at.top, at.left, int16_t(at.top + c.bottom - c.top), int16_t(at.left + c.right - c.left)});
  } else {
    Rect r = pane->bounds();
    MCSetControllerBoundsRect(e->controller, &r);
  }
  if (pane->visible()) MCDraw(e->controller, port);
  else MCSetControllerBoundsRect(e->controller, &kOffScreen);
}

void KillMovie(ObjectBase* player) {
  // p points at the link that leads to the entry, so removing the head needs no special case. The
  // entry is unlinked before it is disposed of, so a filter call made during disposal finds
  // nothing to queue on.
  for (MovieListEntry** p = &gMovieList; *p;) {
    MovieListEntry* e = *p;
    if (e->player != player) {
      p = &e->next;
      continue;
    }
    *p = e->next;
    dispose(e);
  }
}

void PlayMovie(ObjectBase* player) {
  MovieListEntry* e = entryOf(player);
  if (!e) return;
  MCDoAction(e->controller, kActionPrerollAndPlay, reinterpret_cast<void*>(intptr_t(0x10000)));
  deliver(e);
}

void StopMovie(ObjectBase* player) {
  MovieListEntry* e = entryOf(player);
  if (!e) return;
  // The null parameter is rate 0, which the filter turns into a stop event.
  MCDoAction(e->controller, kActionPlay, nullptr);
  deliver(e);
}

MovieController getMoviePlayerController(ObjectBase* player) {
  MovieListEntry* e = entryOf(player);
  return e ? e->controller : nullptr;
}

void MovieIdle() {
  // A handler run for one entry may close other players, so each entry of the copy is checked
  // before its controller is used.
  for (MovieListEntry* e : entries()) {
    if (!alive(e)) continue;
    MCIdle(e->controller);
    deliver(e);
  }
}

void CheckMovieEvent(HWND window, const MSG& message) {
  EventRecord event;
  bool converted = false;
  // The message is converted only when a first matching entry turns up, and that record then
  // serves the others. Events queued here are not delivered at once; they wait for the next idle,
  // click, Play or Stop.
  for (MovieListEntry* e : entries()) {
    if (!alive(e) || e->pane->window() != window) continue;
    if (!converted) {
      NativeEventToMacEvent(&message, &event);
      converted = true;
    }
    MCIsPlayerEvent(e->controller, &event);
  }
}

void MovieClick(MoviePane* pane, const MSG& message) {
  for (MovieListEntry* e : entries()) {
    if (!alive(e) || e->pane != pane) continue;
    SetGWorld(windowMoviePort(pane->window()), nullptr);
    EventRecord event;
    NativeEventToMacEvent(&message, &event);
    MCIsPlayerEvent(e->controller, &event);
    deliver(e);
  }
}

void MovieRedraw(HWND window) {
  // The live list can be walked without a copy, since drawing can at most queue events and no
  // handler runs here.
  for (MovieListEntry* e = gMovieList; e; e = e->next)
    if (e->pane->window() == window && e->pane->visible()) MCDraw(e->controller, GetHWNDPort(window));
}

// Showing and hiding share one path because placeController asks the pane whether it is visible.
// The pane must therefore have updated its visibility before calling, as MediaPane does by calling
// SubPane first.
void ShowMovie(MoviePane* pane) { UpdateMoviePosition(pane); }
void HideMovie(MoviePane* pane) { UpdateMoviePosition(pane); }

void UpdateMoviePosition(MoviePane* pane) {
  for (MovieListEntry* e = gMovieList; e; e = e->next)
    if (e->pane == pane) placeController(e);
}

} // namespace velt::media
