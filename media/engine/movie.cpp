/* movie.cpp: movies from files, from a data fork and from URLs ("NewMovieFromFile",
** "NewMovieFromDataFork", "NewMovieFromDataRef"), their boxes and matrices ("GetMovieBox",
** "GetMovieMatrix", "SetMovieMatrix", "SetIdentityMatrix"), "SetMoviePlayHints",
** "SetMovieGWorld", "DisposeMovie", and playing them forwards and backwards. A movie is made only
** from a sound file that its reader accepts in full; its frames are decoded once, when it is made. */
#include "media/engine/movie.h"

#include <algorithm>
#include <set>
#include <string>

#include "media/engine/engine.h"
#include "media/engine/files.h"
#include "media/engine/memory.h"
#include "media/formats/file_url.h"
#include "media/formats/sound_format.h"

namespace velt::media::engine {

namespace {

// Turns sound bytes into movies and keeps each one in a set until it is disposed of. The three
// ways of opening differ in how they get the bytes and meet in movieFromBytes, which checks the
// format, decodes the samples and registers the movie. Playing hands the output a stretch of the
// samples, or of a reversed copy, starting at the current position. That position moves only when
// playing starts at an end or stops, so stopPlaying must be told the direction startPlaying was
// given.
constexpr Fixed kOne = 0x10000;

std::set<Movie> gMovies;

OSErr movieFromBytes(const std::vector<uint8_t>& bytes, const std::string& name, Movie* out) {
  SoundFormat format;
  if (!readSoundFile(bytes.data(), bytes.size(), name, format)) return kNotAMovieErr;
  return guarded(kMemFullErr, [&] {
    auto* m = new MediaMovie;
    // Both steps can throw. Until the movie is in the set nothing else would free it, so it is
    // deleted here before guarded turns the exception into kMemFullErr.
    try {
      m->samples.resize(size_t(format.frameCount) * format.channels);
      gMovies.insert(m);
    } catch (...) {
      delete m;
      throw;
    }
    // Writes into the buffer sized above, one int16_t for each channel of each frame.
    decodePcm16(bytes.data(), format, m->samples.data());
    m->frames = format.frameCount;
    m->rate = format.sampleRate;
    m->channels = format.channels;
    m->matrix = identityMatrix();
    *out = m;
    return kNoErr;
  });
}

/* The movie of bytes read from open file fileRef at offset; name decides nothing but SD2 data. */
OSErr movieFromOpenFile(Movie* movie, int16_t fileRef, uint32_t offset, bool named) {
  if (!movie) return kParamErr;
  *movie = nullptr;
  std::vector<uint8_t> bytes;
  std::string path;
  OSErr err = readOpenFile(fileRef, offset, bytes, path);
  return err ? err : movieFromBytes(bytes, named ? path : std::string(), movie);
}

// Multiplies by a 16.16 scale in 64 bits, so the product cannot overflow, then clamps to 16 bits:
// 100 at 0x18000 (1.5) gives 150.
int16_t scaled(int32_t v, Fixed scale) { return int16_t(std::clamp<int64_t>((int64_t(v) * scale) >> 16, -32768, 32767)); }

} // namespace

MatrixRecord identityMatrix() {
  MatrixRecord m{};
  m.matrix[0][0] = m.matrix[1][1] = kOne;
  // The last entry is 1.0 with 30 fraction bits, unlike the 16.16 entries beside it.
  m.matrix[2][2] = 1 << 30;
  return m;
}

/* Backwards, the frames before the current time play from the reversed copy, last first. */
bool startPlaying(Movie m, bool backwards) {
  if (!backwards) {
    if (m->position >= m->frames) m->position = 0;
    // Positions count frames while the buffer counts samples: at frame 100 of 1000 in stereo,
    // playing starts at sample 200 and lasts 900 frames.
    return m->output.start(m->samples.data() + size_t(m->position) * m->channels, m->frames - m->position,
                           m->channels, m->rate);
  }
  // Made once and kept. If memory runs out, the copy stays empty and the next backward start tries
  // again.
  if (m->reversed.empty()) {
    bool made = guarded(false, [&] {
      m->reversed.resize(m->samples.size());
      // Whole frames change places while the channels inside each keep their order, so left and
      // right are not swapped.
      for (uint32_t f = 0; f < m->frames; ++f)
        std::copy_n(&m->samples[size_t(m->frames - 1 - f) * m->channels], m->channels,
                    &m->reversed[size_t(f) * m->channels]);
      return true;
    });
    if (!made) return false;
  }
  // Nothing lies before the start, so playing backwards from there begins at the end.
  if (m->position == 0) m->position = m->frames;
  // At frame 300 of 1000 this starts at reversed frame 700, which is original frame 299, and plays
  // 300 frames.
  return m->output.start(m->reversed.data() + size_t(m->frames - m->position) * m->channels, m->position,
                         m->channels, m->rate);
}

void stopPlaying(Movie m, bool backwards) {
  uint32_t played = m->output.stop();
  // Played backwards from 300 for 120 frames, the position becomes 180. The limits keep it between
  // 0 and frames.
  m->position = backwards ? m->position - std::min(played, m->position) : std::min(m->frames, m->position + played);
}

void disposeAllMovies() {
  while (!gMovies.empty()) DisposeMovie(*gMovies.begin());
}

OSErr MEDIA_API NewMovieFromFile(Movie* movie, int16_t fileRef, int16_t*, const uint8_t*, int16_t, uint8_t* changed) {
  if (changed) *changed = 0;
  return movieFromOpenFile(movie, fileRef, 0, true);
}

OSErr MEDIA_API NewMovieFromDataFork(Movie* movie, int16_t fileRef, int32_t fileOffset, int16_t, uint8_t* changed) {
  if (changed) *changed = 0;
  // Refused before the cast, which would turn -1 into an offset of 4294967295.
  if (fileOffset < 0) return kParamErr;
  return movieFromOpenFile(movie, fileRef, uint32_t(fileOffset), false);
}

OSErr MEDIA_API NewMovieFromDataRef(Movie* movie, int16_t, int16_t*, Handle dataRef, OSType dataRefType) {
  if (!movie) return kParamErr;
  *movie = nullptr;
  if (dataRefType != kUrlDataRef || !dataRef) return kParamErr;
  const char* text = handleData(dataRef);
  int32_t size = handleSize(dataRef);
  // The search is bounded by the handle's size, since the text may hold no zero.
  const char* end = std::find(text, text + size, '\0');
  if (end == text + size) return kParamErr;  // the URL must end with its zero
  return guarded(kMemFullErr, [&] {
    std::string path;
    if (!pathFromUrl(std::string_view(text, size_t(end - text)), path)) return kFileNotFoundErr;
    std::vector<uint8_t> bytes;
    OSErr err = readFileAt(path, bytes);
    return err ? err : movieFromBytes(bytes, path, movie);
  });
}

void MEDIA_API DisposeMovie(Movie movie) {
  // Erasing by pointer value doubles as the check: a movie already disposed of is not in the set
  // and is left alone.
  if (!movie || !gMovies.erase(movie)) return;
  if (movie->controller) DisposeMovieController(movie->controller);
  // The output is the last member and so is destroyed first, which stops the device before the
  // samples it reads are freed.
  delete movie;
}

void MEDIA_API GetMovieBox(Movie movie, Rect* box) {
  if (!box) return;
  *box = Rect{};
  if (!movie) return;
  // Only the two scales and the offset are used; the matrix's other entries do not affect the box.
  const Fixed(&m)[3][3] = movie->matrix.matrix;
  int16_t dx = int16_t(m[2][0] >> 16), dy = int16_t(m[2][1] >> 16);
  const Rect& n = movie->naturalBox;
  *box = Rect{int16_t(scaled(n.top, m[1][1]) + dy), int16_t(scaled(n.left, m[0][0]) + dx),
              int16_t(scaled(n.bottom, m[1][1]) + dy), int16_t(scaled(n.right, m[0][0]) + dx)};
}

void MEDIA_API GetMovieMatrix(Movie movie, MatrixRecord* matrix) {
  if (movie && matrix) *matrix = movie->matrix;
}

void MEDIA_API SetMovieMatrix(Movie movie, const MatrixRecord* matrix) {
  // A null matrix means the identity.
  if (movie) movie->matrix = matrix ? *matrix : identityMatrix();
}

void MEDIA_API SetIdentityMatrix(MatrixRecord* matrix) {
  if (matrix) *matrix = identityMatrix();
}

void MEDIA_API SetMoviePlayHints(Movie movie, int32_t flags, int32_t mask) {
  // Only bits in mask change: hints 0101 with flags 0010 and mask 0011 become 0110.
  if (movie) movie->hints = (movie->hints & ~mask) | (flags & mask);
}

void MEDIA_API SetMovieGWorld(Movie movie, GrafPtr port, GDHandle) {
  if (movie) movie->port = port;
}

} // namespace velt::media::engine
