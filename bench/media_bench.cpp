// media_bench: the media engine's "Play" against the system's own PlaySoundA on the same 10-second
// WAV file, under the same Wine, in one run. Two figures for each:
//   start latency: from the call to the first samples reaching the device (the captured file,
//     whose path is the first argument, growing past zero bytes), median of ROUNDS trials;
//   processor use: the process's user + kernel time while the whole sound plays.
// Usage (under Wine, with the sound device routed to the capture file): media_bench.exe CAPTURE [ROUNDS]
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "media/quicktime.h"

using namespace velt::qtml;

namespace {

const char* gCapture;

double nowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

/* The processor time of the whole process, every thread of Wine's own included, as the host
** counts it (its /proc entry, in hundredths of a second); the system's own count where that
** cannot be read or reads zero (an x86 emulator answers its own /proc entry with zeros). */
double cpuMs() {
  if (FILE* f = std::fopen("Z:\\proc\\self\\stat", "rb")) {
    char text[1024] = "";
    size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = 0;
    const char* p = std::strrchr(text, ')');
    unsigned long user = 0, kernel = 0;
    // after the name: state, then fields 4 to 13, then user and kernel time (fields 14 and 15)
    if (p && std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &kernel) == 2 &&
        user + kernel > 0)
      return double(user + kernel) * 10.0;
  }
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto ms = [](FILETIME t) { return double(uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 10000.0; };
  return ms(kernel) + ms(user);
}

int64_t capturedBytes() {
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (!GetFileAttributesExA(gCapture, GetFileExInfoStandard, &a)) return -1;
  return int64_t(a.nFileSizeHigh) << 32 | a.nFileSizeLow;
}

/* 10 seconds of 16-bit stereo at 44,100 Hz. */
std::string writeSound() {
  const uint32_t rate = 44100, frames = rate * 10;
  std::vector<int16_t> samples(size_t(frames) * 2);
  for (uint32_t i = 0; i < frames; ++i)
    samples[2 * i] = samples[2 * i + 1] = int16_t(12000 * std::sin(i * 0.0627) + 1);
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  std::string path = std::string(dir) + "velt-media-bench.wav";
  FILE* f = std::fopen(path.c_str(), "wb");
  uint32_t data = uint32_t(samples.size() * 2);
  uint32_t header[] = {0x46464952, 36 + data, 0x45564157, 0x20746D66, 16, 0x00020001, rate, rate * 4, 0x00100004,
                       0x61746164, data};
  std::fwrite(header, 1, sizeof header, f);
  std::fwrite(samples.data(), 1, data, f);
  std::fclose(f);
  return path;
}

/* The engine's movie of the file, on an invisible controller without bar, as a player makes it. */
struct EnginePlayer {
  Movie movie = nullptr;
  MovieController mc = nullptr;
  explicit EnginePlayer(const std::string& path) {
    FSSpec fileSpec;
    int16_t ref = 0, id = 0;
    FSMakeFSSpec(0, 0, path.c_str(), &fileSpec);
    OpenMovieFile(&fileSpec, &ref, kReadPermission);
    NewMovieFromFile(&movie, ref, &id, nullptr, kNewMovieActive, nullptr);
    CloseMovieFile(ref);
    Rect box{};
    mc = NewMovieController(movie, &box, kControllerTopLeftMovie | kControllerNotVisible);
  }
  ~EnginePlayer() { DisposeMovie(movie); }
  void play() { MCDoAction(mc, kActionPrerollAndPlay, reinterpret_cast<void*>(0x10000)); }
  void stop() { MCDoAction(mc, kActionPlay, nullptr); }
  /* Until the controller reports the end: waits for messages (the device's end report wakes it). */
  void waitForEnd() {
    static bool ended;
    ended = false;
    MCSetActionFilterWithRefCon(
        mc, [](MovieController, int16_t action, void* params, int32_t) -> uint8_t {
          if (action == kActionPlay && !params) ended = true;
          return 0;
        },
        0);
    while (!ended) {
      MSG msg;
      if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
      DispatchMessageA(&msg);
      MCIdle(mc);
    }
    MCSetActionFilterWithRefCon(mc, nullptr, 0);
  }
};

/* Milliseconds from start() to the first captured samples. */
template <class Start, class Stop>
double latency(Start start, Stop stop) {
  DeleteFileA(gCapture);
  double t0 = nowMs();
  start();
  while (capturedBytes() <= 0) {
    if (nowMs() - t0 > 10000) return -1;
  }
  double t = nowMs() - t0;
  stop();
  Sleep(50);
  return t;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: media_bench.exe CAPTURE [ROUNDS]\n");
    return 2;
  }
  gCapture = argv[1];
  int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
  if (!ConnectQuicktime()) {
    std::fprintf(stderr, "media_bench: the media engine is not available\n");
    return 1;
  }
  std::string path = writeSound();
  EnginePlayer engine(path);
  std::vector<double> ours, system;
  for (int i = 0; i < rounds; ++i) {  // alternating, so that both see the same machine
    ours.push_back(latency([&] { engine.play(); }, [&] { engine.stop(); }));
    system.push_back(latency([&] { PlaySoundA(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME); },
                             [] { PlaySoundA(nullptr, nullptr, 0); }));
  }
  double a = median(ours), b = median(system);
  std::printf("start latency, median of %d (ms): engine %.2f  PlaySound %.2f  ratio %.2f\n", rounds, a, b, a / b);

  // Processor use: each side plays the whole sound `plays` times, alternating.
  const int plays = 4;
  double engineCpu = 0, engineWall = 0, systemCpu = 0, systemWall = 0;
  for (int i = 0; i < plays; ++i) {
    double c0 = cpuMs(), w0 = nowMs();
    engine.play();
    engine.waitForEnd();
    engineCpu += cpuMs() - c0, engineWall += nowMs() - w0;
    c0 = cpuMs(), w0 = nowMs();
    PlaySoundA(path.c_str(), nullptr, SND_SYNC | SND_FILENAME);
    systemCpu += cpuMs() - c0, systemWall += nowMs() - w0;
  }
  std::printf("processor use playing 10 s, total of %d plays (ms of processor / ms of wall time): engine %.0f / %.0f"
              "  PlaySound %.0f / %.0f  ratio %.2f\n",
              plays, engineCpu, engineWall, systemCpu, systemWall, engineCpu / std::max(systemCpu, 1.0));
  DeleteFileA(path.c_str());
  return 0;
}
