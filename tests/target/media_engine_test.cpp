// The media engine through its connection: every procedure found by name, the switch that takes the
// engine away, movies from files, data forks and URLs, controllers reporting through their filter
// (the wave output is the fixture's silent device), and images written and read back in each format.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "media/engine/engine.h"
#include "media/media_classes.h"
#include "media/movie_object.h"
#include "media/quicktime.h"
#include "tests/host/sound_files.h"

using namespace velt::qtml;

namespace {

// Drives the media engine's calls and checks what comes back. The helpers write a sound into the
// temp folder and open it the way the runtime does, so most tests start from a Movie they own and
// must dispose. A controller reports to recordingFilter, which appends what it hears to gActions;
// idleUntil supplies the messages and idle calls during which the end of a sound is reported, and
// sawStop looks for that report. gActions and gTakePlay are shared by the controller tests, so a
// test clears the list before each play it judges.
std::string tempPath(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  return std::string(dir) + name;
}

std::string writeTemp(const char* name, const std::string& bytes) {
  std::string path = tempPath(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

FSSpec fileSpecOf(const std::string& path) {
  FSSpec fileSpec{};
  FSMakeFSSpec(0, 0, path.c_str(), &fileSpec);
  return fileSpec;
}

/* The movie of a file, as the runtime opens one; null when there is none. */
/* The movie of the file, opened as a folder item opens one, taken from its "Movie" object. */
Movie openMovie(const std::string& path) {
  // Runs again for each movie opened, so creating the classes has to tolerate repetition.
  CreateMediaClasses();
  auto* object = static_cast<MovieObject*>(OpenMovieFromPath(path));
  if (!object) return nullptr;
  // Taking the movie out of the object hands its ownership to the caller. The unlock that follows
  // drops the object's reference, and an object still holding the movie could dispose it along
  // with itself.
  Movie movie = std::exchange(object->movie, nullptr);
  RuntimeUnlockObject(object);
  return movie;
}

std::vector<std::pair<int16_t, int32_t>> gActions;
bool gTakePlay = false;

// A nonzero result claims the action, and the controller then does not carry it out. Only a play
// is claimed, and only while gTakePlay is set, so kActionPrerollAndPlay still passes and goes on
// to cause its play. The 77 proves that the refCon given at installation comes back unchanged.
uint8_t MEDIA_API recordingFilter(MovieController, int16_t action, void* params, int32_t refCon) {
  EXPECT_EQ(refCon, 77);
  gActions.push_back({action, int32_t(reinterpret_cast<intptr_t>(params))});
  return gTakePlay && action == kActionPlay;
}

/* Idles the controller and handles messages until done() or ten seconds. */
template <class Done>
bool idleUntil(MovieController mc, Done done) {
  // The unsigned difference stays right even if the tick counter wraps to zero during the wait.
  for (DWORD start = GetTickCount(); GetTickCount() - start < 10000;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    MCIdle(mc);
    if (done()) return true;
    Sleep(5);
  }
  return false;
}

// A play at rate 0 is a stop, whether it came from MCDoAction or from the end of the sound; the
// list does not tell the two apart.
bool sawStop() {
  for (auto& a : gActions)
    if (a == std::make_pair(kActionPlay, 0)) return true;
  return false;
}

} // namespace

TEST(MediaConnection, FindsEveryProcedureByName) {
  ASSERT_TRUE(ConnectQuicktime());
  EXPECT_TRUE(IsQuicktimeInstalled());
  EXPECT_TRUE(IsQT25Installed());
  EXPECT_TRUE(IsQT40Installed());
  int32_t version = 0;
  EXPECT_EQ(Gestalt(kGestaltEngine, &version), kNoErr);
  EXPECT_EQ(version, kEngineVersion);
  EXPECT_NE(Gestalt(velt::media::fourCode("sysv"), &version), kNoErr);
  // Both macros turn a table entry into its quoted name, so including the table yields the list of
  // names. A procedure added to the table is looked up here at once, but the count below has to be
  // raised by hand.
  const char* names[] = {
#define MEDIA_PROC(result, name, params, args, failure) #name,
#define MEDIA_VOID_PROC(name, params, args) #name,
#include "media/engine/procedures.def"
#undef MEDIA_PROC
#undef MEDIA_VOID_PROC
  };
  EXPECT_EQ(sizeof names / sizeof names[0], 58u);
  for (const char* name : names) EXPECT_NE(velt::media::FindMediaProcedure(name), nullptr) << name;
  // A Windows function that is not in the table: the lookup has to stay within the engine's own
  // names.
  EXPECT_EQ(velt::media::FindMediaProcedure("PlaySoundA"), nullptr);
}

TEST(MediaConnection, SwitchTakesTheEngineAway) {
  // The variable belongs to the whole process and would outlast this test. Setting it to nothing
  // further down removes it, and the second load brings the engine back for the tests that follow.
  _putenv("VELT_MEDIA_ENGINE=off");
  EXPECT_FALSE(velt::media::LoadMediaEngine());
  EXPECT_EQ(velt::media::FindMediaProcedure("Gestalt"), nullptr);
  _putenv("VELT_MEDIA_ENGINE=");
  EXPECT_TRUE(velt::media::LoadMediaEngine());
  EXPECT_NE(velt::media::FindMediaProcedure("Gestalt"), nullptr);
}

TEST(MediaMovies, SoundFilesOpenWithAnEmptyBox) {
  using namespace sound_files;
  // The .sd2 case is 400 equal bytes without a header, so nothing in its content marks it as
  // sound.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"velt-a.wav", wave16(2, 44100, 100)},
      {"velt-a.aif", aiff("AIFF", chunk("COMM", commBody(1, 4, 16, extended(22050)), true) + ssnd(std::string(8, 1)))},
      {"velt-a.sd2", std::string(400, '\x10')},
  };
  for (const Case& c : cases) {
    Movie movie = openMovie(writeTemp(c.name, c.bytes));
    ASSERT_NE(movie, nullptr) << c.name;
    // Starts as a box 2 high (3 - 1) and 2 wide (4 - 2), so a call that wrote nothing would fail
    // the checks below.
    Rect box{1, 2, 3, 4};
    GetMovieBox(movie, &box);
    EXPECT_EQ(box.bottom - box.top, 0) << c.name;
    EXPECT_EQ(box.right - box.left, 0) << c.name;
    DisposeMovie(movie);
  }
}

TEST(MediaMovies, DamagedOrMissingFilesGiveNoMovie) {
  std::string truncated = sound_files::wave16(1, 22050, 50);
  // The header still promises 100 bytes of samples (50 mono frames of 16 bits), but the file ends
  // three bytes early.
  truncated.resize(truncated.size() - 3);
  EXPECT_EQ(openMovie(writeTemp("velt-bad.wav", truncated)), nullptr);
  EXPECT_EQ(openMovie(writeTemp("velt-text.wav", "not a sound at all")), nullptr);
  EXPECT_EQ(openMovie(tempPath("velt-never-written.wav")), nullptr);
  FSSpec fileSpec = fileSpecOf(tempPath("velt-never-written.wav"));
  // A nonzero start shows that the failed open itself clears the reference.
  int16_t ref = 5;
  EXPECT_EQ(OpenMovieFile(&fileSpec, &ref, kReadPermission), kFileNotFoundErr);
  EXPECT_EQ(ref, 0);
}

TEST(MediaMovies, FromADataForkOffsetAndFromAUrl) {
  std::string sound = sound_files::wave16(1, 22050, 10);
  // The filler puts the sound at offset 37, so the engine has to count positions from there and
  // not from the start of the file.
  std::string path = writeTemp("velt-fork.bin", std::string(37, 'j') + sound);
  FSSpec fileSpec = fileSpecOf(path);
  int16_t ref = 0;
  ASSERT_EQ(FSpOpenDF(&fileSpec, kReadPermission, &ref), kNoErr);
  char head[4];
  int32_t count = 4;
  EXPECT_EQ(SetFPos(ref, kFromStart, 37), kNoErr);
  EXPECT_EQ(FSRead(ref, &count, head), kNoErr);
  EXPECT_EQ(std::string(head, 4), "RIFF");
  Movie movie = nullptr;
  EXPECT_EQ(NewMovieFromDataFork(&movie, ref, 37, kNewMovieActive, nullptr), kNoErr);
  EXPECT_NE(movie, nullptr);
  DisposeMovie(movie);
  // Offset 36 is the last filler byte, one before "RIFF". The variable still holds the disposed
  // movie's address, so the failing call has to overwrite it with null.
  EXPECT_NE(NewMovieFromDataFork(&movie, ref, 36, kNewMovieActive, nullptr), kNoErr);
  EXPECT_EQ(movie, nullptr);
  CloseMovieFile(ref);

  std::string wav = writeTemp("velt url.wav", sound);
  for (char& c : wav) c = c == '\\' ? '/' : c;
  // A URL writes the space as %20, so the file is found only if the engine decodes the escape.
  std::string url = "file:///" + wav.substr(0, wav.find(' ')) + "%20url.wav";
  // The extra byte holds the terminating zero, which is copied along with the text.
  Handle h = NewHandle(int32_t(url.size() + 1));
  std::memcpy(*h, url.c_str(), url.size() + 1);
  int16_t id = 0;
  EXPECT_EQ(NewMovieFromDataRef(&movie, 7, &id, h, kUrlDataRef), kNoErr) << url;
  DisposeMovie(movie);
  DisposeHandle(h);
}

TEST(MediaControllers, PlayGoesThroughTheFilterAndTheEndStopsIt) {
  // 2205 frames at 22,050 Hz last a tenth of a second, far below the ten-second limit of
  // idleUntil.
  Movie movie = openMovie(writeTemp("velt-short.wav", sound_files::wave16(1, 22050, 2205)));
  ASSERT_NE(movie, nullptr);
  Rect box{10, 20, 10, 20};
  MovieController mc = NewMovieController(movie, &box, kControllerTopLeftMovie | kControllerNotVisible);
  ASSERT_NE(mc, nullptr);
  Rect bounds{};
  MCGetControllerBoundsRect(mc, &bounds);
  EXPECT_EQ(bounds.top, 10);
  EXPECT_EQ(bounds.left, 20);
  EXPECT_EQ(bounds.bottom - bounds.top, 0);  // no visible bar, and the sound shows nothing
  EXPECT_EQ(MCSetActionFilterWithRefCon(mc, recordingFilter, 77), kNoErr);
  gActions.clear();
  EXPECT_EQ(MCDoAction(mc, kActionPrerollAndPlay, reinterpret_cast<void*>(0x10000)), kNoErr);
  using A = std::vector<std::pair<int16_t, int32_t>>;
  // Both reports arrive inside MCDoAction, before any idling: first the action asked for, then the
  // play it causes at the same rate. That is why the whole list can be compared here.
  EXPECT_EQ(gActions, (A{{kActionPrerollAndPlay, 0x10000}, {kActionPlay, 0x10000}}));
  EXPECT_TRUE(idleUntil(mc, sawStop)) << "the end of the sound was never reported";
  EXPECT_EQ(gActions.back(), std::make_pair(kActionPlay, 0));

  // Stopped at once, the stop is the last report; idling reports nothing more.
  gActions.clear();
  MCDoAction(mc, kActionPrerollAndPlay, reinterpret_cast<void*>(0x10000));
  MCDoAction(mc, kActionPlay, nullptr);
  for (int i = 0; i < 20; ++i) MCIdle(mc);
  // The three are preroll-and-play, play at 0x10000 and play at 0. A fourth would mean that idling
  // had reported an end for a sound already stopped.
  EXPECT_EQ(gActions.size(), 3u);
  EXPECT_EQ(gActions.back(), std::make_pair(kActionPlay, 0));

  // A filter that takes the play keeps the controller from playing: no end is ever reported.
  gActions.clear();
  gTakePlay = true;
  MCDoAction(mc, kActionPrerollAndPlay, reinterpret_cast<void*>(0x10000));
  // Reset as soon as the play has been claimed, because the flag is global and would make later
  // tests' plays fail to start.
  gTakePlay = false;
  for (int i = 0; i < 20; ++i) MCIdle(mc);
  EXPECT_EQ(gActions, (A{{kActionPrerollAndPlay, 0x10000}, {kActionPlay, 0x10000}}));
  DisposeMovie(movie);  // takes its controller with it
}

TEST(MediaControllers, LoopingAndPalindromeLoopsPlayOnUntilStopped) {
  Movie movie = openMovie(writeTemp("velt-loop.wav", sound_files::wave16(2, 22050, 441)));  // 20 ms
  ASSERT_NE(movie, nullptr);
  Rect box{};
  MovieController mc = NewMovieController(movie, &box, kControllerNotVisible);
  MCSetActionFilterWithRefCon(mc, recordingFilter, 77);
  // Looping is not switched off after the first round, so the palindrome round runs with both set.
  for (int16_t loop : {kActionSetLooping, kActionSetPalindrome}) {
    MCDoAction(mc, loop, reinterpret_cast<void*>(1));
    gActions.clear();
    MCDoAction(mc, kActionPrerollAndPlay, reinterpret_cast<void*>(0x10000));
    DWORD start = GetTickCount();
    // Ends on a stop or after 400 ms, and either makes the result true; the line below therefore
    // asks sawStop which one it was.
    idleUntil(mc, [&] { return sawStop() || GetTickCount() - start > 400; });  // 20 times the sound's length
    EXPECT_FALSE(sawStop()) << "a loop ended by itself";
    MCDoAction(mc, kActionPlay, nullptr);
    EXPECT_TRUE(sawStop());
  }
  DisposeMovie(movie);
}

TEST(MediaControllers, UnknownActionsAreRefused) {
  Movie movie = openMovie(writeTemp("velt-short.wav", sound_files::wave16(1, 22050, 10)));
  ASSERT_NE(movie, nullptr);
  Rect box{};
  MovieController mc = NewMovieController(movie, &box, 1);
  ASSERT_NE(mc, nullptr);
  Rect bounds{};
  MCGetControllerBoundsRect(mc, &bounds);
  EXPECT_EQ(bounds.bottom - bounds.top, kControllerBarHeight);  // a visible bar
  EXPECT_EQ(NewMovieController(movie, &box, 1), nullptr);        // one controller per movie
  for (int16_t action : {kActionSetFlags, kActionSetClickPlays, kActionSetLooping, kActionSetPalindrome})
    EXPECT_EQ(MCDoAction(mc, action, nullptr), kNoErr) << action;
  EXPECT_EQ(MCDoAction(mc, 999, nullptr), kBadActionErr);
  // The controller goes first. Disposing the movie takes its controller with it, and mc would then
  // be a stale pointer.
  DisposeMovieController(mc);
  DisposeMovie(movie);
}
