/* movie_player.cpp: the "MoviePlayer" control (see movie_player.h). Its pane is the movie list's
** MoviePane: showing, hiding, moving and clicks go to the list, its repaints redraw the controllers
** of its window, its window's messages are offered to them, and closing the pane removes the
** player's entries first. The list's reports become the player's Play, Stop and
** ControllerSizeChanged events, raised while the player is held. */
#include "media/movie_player.h"

#include "media/movie_list.h"
#include "media/quicktime.h"
#include "objects/classes/class_library.h"
#include "objects/handler_call.h"
#include "ui/pane.h"
#include "ui/window.h"

ObjectDefinition moviePlayerClass;

namespace {

using namespace velt::media;
using velt::ui::SubPane;

MoviePlayerObject* asPlayer(ObjectBase* o) { return static_cast<MoviePlayerObject*>(o); }

ObjectHook* gPlayerEvents[3];  // by MovieEventKind

MoviePlayerSettings settingsOf(const MoviePlayerObject* p) {
  MoviePlayerSettings s;
  s.controller = p->controller;
  s.border = p->border, s.hasStep = p->hasStep, s.speaker = p->speaker;
  s.autoResize = p->autoResize, s.looping = p->looping, s.palindrome = p->palindrome;
  return s;
}

/* The player's pane ("RuntimeMedia"): a native child window of the runtime's pane class. */
class MediaPane final : public SubPane, public MoviePane {
public:
  MediaPane(velt::ui::ContainerPane* parent, MoviePlayerObject* player)
      : SubPane(parent, player->mTabPanelIndex, player->m_rBounds, "", "VT_Pane", 0, 0), mPlayer(player) {}

  Rect bounds() override { return Rect{m_rBounds.top, m_rBounds.left, m_rBounds.bottom, m_rBounds.right}; }
  void setBounds(const Rect& r) override { MovePane(velt::ui::Rect{r.top, r.left, r.bottom, r.right}, true); }
  bool visible() override { return effectivelyVisible(); }
  HWND window() override {
    velt::ui::Window* w = velt::ui::GetSubPaneWindow(this);
    return w ? w->mWnd : nullptr;
  }

  bool HandleClick(int32_t x, int32_t y, int32_t) override {
    MSG message{mWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0, DWORD(GetMessageTime()), {}};
    RECT n = nativeRect(velt::ui::Rect{int16_t(y), int16_t(x), int16_t(y), int16_t(x)}, mWnd);
    message.pt = POINT{n.left, n.top};
    message.lParam = MAKELPARAM(n.left, n.top);
    ClientToScreen(mWnd, &message.pt);
    MovieClick(this, message);
    return true;
  }
  /* The pane's native window has just painted over the controllers drawn in it. */
  void Redraw(velt::ui::Graphics*) override { MovieRedraw(window()); }
  void VisibilityChanged(bool show) override {
    SubPane::VisibilityChanged(show);
    if (show) ShowMovie(this);
    else HideMovie(this);
  }
  void MovePane(const velt::ui::Rect& r, bool invalidate) override {
    SubPane::MovePane(r, invalidate);
    UpdateMoviePosition(this);
  }
  /* The player's entries go before the pane: their controllers stop playing. */
  void Close() override {
    KillMovie(mPlayer);
    SubPane::Close();
  }

private:
  MoviePlayerObject* mPlayer;  // not counted: the player closes its pane before it goes
};

MediaPane* paneOf(MoviePlayerObject* p) { return static_cast<MediaPane*>(p->paneInstance); }

void attach(MoviePlayerObject* p) {
  if (MediaPane* pane = paneOf(p)) AddMovie(p, pane, p->movie, settingsOf(p));
}

void VELT_CDECL playerCreatePane(ObjectBase* o) {
  MoviePlayerObject* p = asPlayer(o);
  velt::ui::ContainerPane* parent = velt::ui::ControlWindowPane(p);
  if (!parent || p->paneInstance) return;
  p->paneInstance = new MediaPane(parent, p);
  attach(p);
}

void VELT_CDECL playerDestructor(ObjectBase* o, ObjectDefinition*) {
  MoviePlayerObject* p = asPlayer(o);
  KillMovie(p);
  RuntimeUnlockObject(p->movie);
  p->movie = nullptr;
}

void raisePlayerEvent(ObjectBase* player, MovieEventKind kind) {
  RuntimeLockObject(player);
  velt::raiseEvent(player, gPlayerEvents[kind]);
  RuntimeUnlockObject(player);
}

Rect controllerBounds(ObjectBase* player) {
  Rect r{};
  if (MovieController mc = player ? getMoviePlayerController(player) : nullptr) velt::qtml::MCGetControllerBoundsRect(mc, &r);
  return r;
}

} // namespace

void defineMoviePlayerClass() {
  moviePlayerClass.super = getIntrinsicClass("RectControl");
  moviePlayerClass.destructor = playerDestructor;
  DefineLibraryClass(&moviePlayerClass, "MoviePlayer");
  auto* handler = new ObjectHookInstance{};
  handler->name = "CreatePane";
  handler->toc = reinterpret_cast<CodeAddress>(playerCreatePane);
  moviePlayerClass.hookInstances = handler;
  const char* names[] = {"Play", "Stop", "ControllerSizeChanged"};
  for (int i = 0; i < 3; ++i) gPlayerEvents[i] = findEvent(&moviePlayerClass, names[i]);
  gMovieEventHandler = raisePlayerEvent;
  velt::ui::gWindowMessageHook = CheckMovieEvent;
}

extern "C" {

void VELT_CDECL mediaMovieSetter(ObjectBase* player, int32_t, ObjectBase* movie) {
  MoviePlayerObject* p = asPlayer(player);
  KillMovie(p);
  RuntimeLockObject(movie);
  RuntimeUnlockObject(p->movie);
  p->movie = movie;
  attach(p);
}

void VELT_CDECL RuntimeMediaPlay(ObjectBase* player) {
  if (player) PlayMovie(player);
}

void VELT_CDECL RuntimeMediaStop(ObjectBase* player) {
  if (player) StopMovie(player);
}

int32_t VELT_CDECL mediaControllerWidthGetter(ObjectBase* player, int32_t) {
  Rect r = controllerBounds(player);
  return r.right - r.left;
}

int32_t VELT_CDECL mediaControllerHeightGetter(ObjectBase* player, int32_t) {
  Rect r = controllerBounds(player);
  return r.bottom - r.top;
}

int32_t VELT_CDECL mediaMovieControllerGetter(ObjectBase* player, int32_t) {
  return int32_t(reinterpret_cast<intptr_t>(player ? getMoviePlayerController(player) : nullptr));
}

} // extern "C"
