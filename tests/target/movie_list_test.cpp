// The movie list with a stand-in pane: an invisible player without controller plays once, its
// Play event runs once and the end brings its Stop event; two play reports queue one event; a
// visible player with a controller sizes its pane; a handler may take the player's movie away
// while its events are delivered.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "media/movie_list.h"
#include "media/movie_object.h"
#include "media/quicktime.h"
#include "library/strings/string_routines.h"
#include "tests/host/sound_files.h"

using namespace velt::media;

namespace {

// Runs the movie list against a pane that keeps its bounds and visibility in plain fields and
// lends the list a hidden popup window. The fixture gives each test a new player object and makes
// recordEvent the handler, which stores an event in gEvents and then calls gOnEvent if one is set.
// A test ties a movie to the player with AddMovie, drives it with PlayMovie, StopMovie and
// MovieIdle, and reads the outcome from gEvents and getMoviePlayerController.
class TestPane : public MoviePane {
public:
  TestPane(Rect r, bool shown) : r_(r), shown_(shown) {
    window_ = CreateWindowExA(0, "STATIC", "movie test", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  }
  ~TestPane() { DestroyWindow(window_); }
  Rect bounds() override { return r_; }
  void setBounds(const Rect& r) override { r_ = r; }
  bool visible() override { return shown_; }
  HWND window() override { return window_; }

private:
  Rect r_;
  bool shown_;
  HWND window_;
};

std::vector<std::pair<ObjectBase*, MovieEventKind>> gEvents;
void (*gOnEvent)(ObjectBase*, MovieEventKind) = nullptr;

void recordEvent(ObjectBase* player, MovieEventKind kind) {
  gEvents.push_back({player, kind});
  // The event is stored before the hook runs, so it is counted even if the hook removes the
  // player's movie.
  if (gOnEvent) gOnEvent(player, kind);
}

/* A "Movie" of a short WAV file. */
ObjectBase* soundMovie(double seconds) {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  std::string path = std::string(dir) + "velt-list.wav";
  // The frame count is cut to a whole number: 0.05 seconds is 1102.5 frames and becomes 1102.
  std::string bytes = sound_files::wave16(1, 22050, uint32_t(22050 * seconds), 1000);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  std::string url = "file:///" + path;
  stringStorage* s = velt::newStringStorage(int32_t(url.size()));
  // The text begins at the second byte of m_stringData; the first is not part of it.
  std::memcpy(s->m_stringData + 1, url.data(), url.size());
  ObjectBase* movie = openURLMovie(s);
  // The string's reference is dropped once the movie is open. The movie's own reference passes to
  // the caller, who has to unlock it.
  RuntimeUnlockString(s);
  return movie;
}

// The number is a total since gEvents was last cleared, not a number of further events.
bool idleUntil(size_t events) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < 10000;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    MovieIdle();
    if (gEvents.size() >= events) return true;
    Sleep(5);
  }
  return false;
}

struct MovieListTest : testing::Test {
  void SetUp() override {
    CreateApplicationClass();
    gMovieEventHandler = recordEvent;
    gEvents.clear();
    // The hook is global, so one set by an earlier test would otherwise run in this one too.
    gOnEvent = nullptr;
    player = CreateInstance(&objectClass);
  }
  void TearDown() override {
    // The list's entry goes while the player object still exists. Some tests have removed it
    // already or never had one, so KillMovie has to accept a player without an entry.
    KillMovie(player);
    RuntimeUnlockObject(player);
  }
  ObjectBase* player = nullptr;
};

} // namespace

TEST_F(MovieListTest, InvisiblePlayerWithoutControllerPlaysOnce) {
  TestPane pane(Rect{10, 10, 18, 23}, false);
  ObjectBase* movie = soundMovie(0.1);
  ASSERT_NE(movie, nullptr);
  AddMovie(player, &pane, movie, MoviePlayerSettings{});
  MovieController mc = getMoviePlayerController(player);
  ASSERT_NE(mc, nullptr);
  Rect c{};
  velt::qtml::MCGetControllerBoundsRect(mc, &c);
  EXPECT_EQ(c.top, 32000);  // moved off screen
  EXPECT_EQ(c.right, 32100);

  PlayMovie(player);
  // There has been no idling yet, so the event has to be delivered inside PlayMovie itself.
  ASSERT_EQ(gEvents.size(), 1u) << "one Play event, though the controller reported play twice";
  EXPECT_EQ(gEvents[0], std::make_pair(player, kMoviePlayEvent));
  ASSERT_TRUE(idleUntil(2)) << "the end of the sound never stopped the player";
  EXPECT_EQ(gEvents[1], std::make_pair(player, kMovieStopEvent));

  PlayMovie(player);
  PlayMovie(player);  // a second report in a row queues nothing
  StopMovie(player);
  // Two events before, then one for the two plays and one for the stop, makes four.
  EXPECT_EQ(gEvents.size(), 4u);
  EXPECT_EQ(gEvents[2].second, kMoviePlayEvent);
  EXPECT_EQ(gEvents[3].second, kMovieStopEvent);
  KillMovie(player);
  // The entry is gone, and the count of four below shows that removing it brought no event of its
  // own.
  EXPECT_EQ(getMoviePlayerController(player), nullptr);
  PlayMovie(player);  // without an entry: nothing
  EXPECT_EQ(gEvents.size(), 4u);
  RuntimeUnlockObject(movie);
}

TEST_F(MovieListTest, StandardControllerSizesAnAutoResizingPane) {
  // The pane starts 5 by 5, and the sizing is checked straight after AddMovie: it must not wait
  // for a play.
  TestPane pane(Rect{40, 30, 45, 35}, true);
  ObjectBase* movie = soundMovie(0.05);
  MoviePlayerSettings s;
  s.controller = 2;
  s.autoResize = true;
  AddMovie(player, &pane, movie, s);
  Rect r = pane.bounds();
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.bottom - r.top, velt::media::kControllerBarHeight);
  // A sound has no picture to take a width from, so the width has to come from the controller.
  EXPECT_GT(r.right - r.left, 0);
  RuntimeUnlockObject(movie);
}

TEST_F(MovieListTest, AHandlerMayTakeTheMovieAway) {
  TestPane pane(Rect{0, 0, 8, 8}, false);
  ObjectBase* movie = soundMovie(0.05);
  AddMovie(player, &pane, movie, MoviePlayerSettings{});
  // Removes the entry from inside the delivery of its own Play event; PlayMovie has to get back
  // out without using what was removed.
  gOnEvent = [](ObjectBase* p, MovieEventKind) { KillMovie(p); };
  PlayMovie(player);
  EXPECT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(getMoviePlayerController(player), nullptr);
  // With the entry gone, idling must find nothing to report: no Stop event follows the Play.
  MovieIdle();
  EXPECT_EQ(gEvents.size(), 1u);
  RuntimeUnlockObject(movie);
}

TEST_F(MovieListTest, NoMovieNoEntry) {
  TestPane pane(Rect{0, 0, 8, 8}, true);
  AddMovie(player, &pane, nullptr, MoviePlayerSettings{});
  EXPECT_EQ(getMoviePlayerController(player), nullptr);
  ObjectBase* stored = NewMovieObject(nullptr, 5);  // a stored movie this program does not have
  // The object is not null but yields no movie, so a null check on the argument alone would not be
  // enough here.
  AddMovie(player, &pane, stored, MoviePlayerSettings{});
  EXPECT_EQ(getMoviePlayerController(player), nullptr);
  RuntimeUnlockObject(stored);
}
