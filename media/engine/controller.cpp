/* controller.cpp: movie controllers: "NewMovieController", "DisposeMovieController", "MCDoAction",
** "MCSetActionFilterWithRefCon", "MCGetControllerBoundsRect", "MCSetControllerBoundsRect",
** "MCIdle", "MCDraw", "MCClick", "MCIsPlayerEvent".
** Every action, whether the caller asks for it or the controller takes it by itself (the play
** inside "preroll and play", the stop at the end of the movie, a click on the bar), first goes to
** the action filter, and is performed only when the filter does not take it. A visible controller
** is a bar of kControllerBarHeight pixels under the movie's box: a play button, then the time line. */
#include <windows.h>

#include <algorithm>

#include "media/engine/engine.h"
#include "media/engine/memory.h"
#include "media/engine/movie.h"
#include "media/engine/ports.h"

struct velt::media::MediaController {
  Movie movie;
  Rect bounds;
  int32_t createFlags;            // kControllerTopLeftMovie, kControllerBadge, kControllerNotVisible
  int32_t barFlags = 0;           // kActionSetFlags
  bool looping = false, palindrome = false, clickPlays = true;
  MCActionFilterWithRefCon filter = nullptr;
  int32_t refCon = 0;
  bool playing = false;
  bool backwards = false;         // on the way back of a palindrome loop
};

namespace velt::media::engine {

namespace {

constexpr Fixed kNormalRate = 0x10000;
constexpr int16_t kMinBarWidth = 96;

bool barVisible(const MediaController* mc) { return !(mc->createFlags & kControllerNotVisible); }

int32_t valueOf(void* params) { return int32_t(reinterpret_cast<intptr_t>(params)); }
void* asParams(int32_t v) { return reinterpret_cast<void*>(intptr_t(v)); }

/* The movie's box placed with its top-left corner at (top, left). */
void placeMovie(Movie m, int16_t top, int16_t left) {
  m->matrix.matrix[2][0] = Fixed(left - m->naturalBox.left) << 16;
  m->matrix.matrix[2][1] = Fixed(top - m->naturalBox.top) << 16;
}

void setPlaying(MediaController* mc, bool play) {
  Movie m = mc->movie;
  if (play == mc->playing) return;
  if (!play) {
    stopPlaying(m, mc->backwards);
    mc->playing = false;
  } else {
    mc->playing = startPlaying(m, mc->backwards);
  }
}

ComponentResult perform(MediaController* mc, int16_t action, void* params);

/* An action as the controller takes it by itself: offered to the filter first. */
ComponentResult act(MediaController* mc, int16_t action, void* params) {
  if (mc->filter && mc->filter(mc, action, params, mc->refCon)) return kNoErr;
  return perform(mc, action, params);
}

ComponentResult perform(MediaController* mc, int16_t action, void* params) {
  switch (action) {
    case kActionPrerollAndPlay: return act(mc, kActionPlay, params);
    case kActionPlay: setPlaying(mc, valueOf(params) != 0); return kNoErr;
    case kActionSetLooping: mc->looping = valueOf(params) != 0; return kNoErr;
    case kActionSetPalindrome: mc->palindrome = valueOf(params) != 0; return kNoErr;
    case kActionSetFlags: mc->barFlags = valueOf(params); return kNoErr;
    case kActionSetClickPlays: mc->clickPlays = valueOf(params) != 0; return kNoErr;
    case kActionSizeChanged: return kNoErr;
    default: return kBadActionErr;
  }
}

/* The bar's parts, in the controller's window coordinates. */
RECT barRect(const MediaController* mc) {
  return RECT{mc->bounds.left, mc->bounds.bottom - kControllerBarHeight, mc->bounds.right, mc->bounds.bottom};
}
RECT buttonRect(const MediaController* mc) {
  RECT r = barRect(mc);
  r.right = std::min<LONG>(r.right, r.left + kControllerBarHeight);
  return r;
}

void drawBar(const MediaController* mc, HDC dc) {
  RECT bar = barRect(mc), button = buttonRect(mc);
  FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE));
  if (!(mc->barFlags & kFlagNoFrame)) FrameRect(dc, &bar, GetSysColorBrush(COLOR_BTNSHADOW));
  HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
  HGDIOBJ oldBrush = SelectObject(dc, ink);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  LONG cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  if (mc->playing) {  // pause: two bars
    RECT a{cx - 4, cy - 4, cx - 1, cy + 4}, b{cx + 1, cy - 4, cx + 4, cy + 4};
    FillRect(dc, &a, ink);
    FillRect(dc, &b, ink);
  } else {  // play: a triangle
    POINT t[3] = {{cx - 3, cy - 5}, {cx - 3, cy + 5}, {cx + 4, cy}};
    Polygon(dc, t, 3);
  }
  RECT line{button.right + 4, cy - 1, bar.right - 4, cy + 1};
  if (line.right > line.left) {
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    Movie m = mc->movie;
    LONG x = line.left + LONG(int64_t(line.right - line.left) * m->position / std::max<uint32_t>(m->frames, 1));
    RECT thumb{x - 2, cy - 5, x + 3, cy + 5};
    FillRect(dc, &thumb, ink);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

bool inside(const RECT& r, Point p) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

/* Moves the current time to the time line's point x, playing on if the movie was playing. */
void seek(MediaController* mc, LONG x) {
  RECT button = buttonRect(mc), bar = barRect(mc);
  LONG left = button.right + 4, width = std::max<LONG>(bar.right - 4 - left, 1);
  bool was = mc->playing;
  setPlaying(mc, false);
  Movie m = mc->movie;
  m->position = uint32_t(int64_t(std::clamp<LONG>(x - left, 0, width)) * m->frames / width);
  setPlaying(mc, was);
}

} // namespace

MovieController MEDIA_API NewMovieController(Movie movie, const Rect* box, int32_t flags) {
  if (!movie || !box || movie->controller) return nullptr;
  return guarded<MovieController>(nullptr, [&] {
    auto* mc = new MediaController{movie, *box, flags};
    if (flags & kControllerTopLeftMovie) placeMovie(movie, box->top, box->left);
    Rect shown;
    GetMovieBox(movie, &shown);
    mc->bounds = shown;
    if (barVisible(mc)) {
      mc->bounds.right = int16_t(std::max<int32_t>(shown.right, shown.left + kMinBarWidth));
      mc->bounds.bottom = int16_t(shown.bottom + kControllerBarHeight);
    }
    movie->controller = mc;
    return mc;
  });
}

void MEDIA_API DisposeMovieController(MovieController mc) {
  if (!mc) return;
  setPlaying(mc, false);
  mc->movie->controller = nullptr;
  delete mc;
}

ComponentResult MEDIA_API MCDoAction(MovieController mc, int16_t action, void* params) {
  if (!mc) return kParamErr;
  return act(mc, action, params);
}

ComponentResult MEDIA_API MCSetActionFilterWithRefCon(MovieController mc, MCActionFilterWithRefCon filter,
                                                      int32_t refCon) {
  if (!mc) return kParamErr;
  mc->filter = filter;
  mc->refCon = refCon;
  return kNoErr;
}

ComponentResult MEDIA_API MCGetControllerBoundsRect(MovieController mc, Rect* bounds) {
  if (!mc || !bounds) return kParamErr;
  *bounds = mc->bounds;
  return kNoErr;
}

/* The movie moves with the controller's top-left corner. */
ComponentResult MEDIA_API MCSetControllerBoundsRect(MovieController mc, const Rect* bounds) {
  if (!mc || !bounds) return kParamErr;
  mc->bounds = *bounds;
  placeMovie(mc->movie, bounds->top, bounds->left);
  return kNoErr;
}

/* The end of the movie: the next loop, or the controller stops it (through the filter). */
ComponentResult MEDIA_API MCIdle(MovieController mc) {
  if (!mc) return kParamErr;
  Movie m = mc->movie;
  if (!mc->playing || !m->output.finished()) return kNoErr;
  if (mc->looping) {
    stopPlaying(m, mc->backwards);
    if (mc->palindrome) mc->backwards = !mc->backwards;
    mc->playing = startPlaying(m, mc->backwards);
    return kNoErr;
  }
  ComponentResult result = act(mc, kActionPlay, asParams(0));
  MCDraw(mc, nullptr);
  return result;
}

ComponentResult MEDIA_API MCDraw(MovieController mc, GrafPtr) {
  if (!mc) return kParamErr;
  if (!barVisible(mc)) return kNoErr;
  PortDC port(mc->movie->port);
  if (port.dc()) drawBar(mc, port.dc());
  return kNoErr;
}

ComponentResult MEDIA_API MCClick(MovieController mc, GrafPtr, Point where, int32_t, int32_t) {
  if (!mc) return kParamErr;
  if (barVisible(mc) && inside(buttonRect(mc), where)) {
    act(mc, kActionPlay, asParams(mc->playing ? 0 : kNormalRate));
  } else if (barVisible(mc) && inside(barRect(mc), where)) {
    seek(mc, where.h);
  } else if (mc->clickPlays) {
    act(mc, kActionPlay, asParams(mc->playing ? 0 : kNormalRate));
  }
  MCDraw(mc, nullptr);
  return kNoErr;
}

/* A click inside the controller's bounds, or a redraw of its window: 1 when taken. */
ComponentResult MEDIA_API MCIsPlayerEvent(MovieController mc, const EventRecord* event) {
  if (!mc || !event || !mc->movie->port || !mc->movie->port->window) return 0;
  if (event->message != uint32_t(uintptr_t(mc->movie->port->window))) return 0;
  RECT bounds{mc->bounds.left, mc->bounds.top, mc->bounds.right, mc->bounds.bottom};
  if (event->what == kMouseDown && inside(bounds, event->where)) {
    MCClick(mc, mc->movie->port, event->where, int32_t(event->when), event->modifiers);
    return 1;
  }
  if (event->what == kUpdateEvent) {
    MCDraw(mc, mc->movie->port);
    return 1;
  }
  return 0;
}

} // namespace velt::media::engine
