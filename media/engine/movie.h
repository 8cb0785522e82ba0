/* movie.h: a movie of this engine: a sound, decoded once into 16-bit frames, with a box (empty for
** a sound: it shows nothing), a matrix that places the box, the port it draws into, its current
** time and the output that plays it. A movie has at most one controller. */
#pragma once
#include <cstdint>
#include <vector>

#include "media/engine/engine_api.h"
#include "media/engine/sound_output.h"

struct velt::media::MediaMovie {
  std::vector<int16_t> samples;   // interleaved frames
  std::vector<int16_t> reversed;  // the frames backwards, made when first played backwards
  uint32_t frames = 0;
  uint32_t rate = 0;
  uint16_t channels = 0;
  Rect naturalBox{};               // the box under the identity matrix, at the origin
  MatrixRecord matrix{};
  GrafPtr port = nullptr;
  int32_t hints = 0;
  uint32_t position = 0;           // the current time, in frames from the start
  MovieController controller = nullptr;
  velt::media::engine::SoundOutput output;
};

namespace velt::media::engine {

/* The identity matrix. */
MatrixRecord identityMatrix();

/* Starts the output at the movie's current time (from the start when at the end), forwards or
** backwards; false when the device cannot be opened. */
bool startPlaying(Movie movie, bool backwards);
/* Stops the output, advancing the current time by what was played. */
void stopPlaying(Movie movie, bool backwards);

/* Stops and disposes of every movie still alive (when the engine stops). */
void disposeAllMovies();

} // namespace velt::media::engine
