/* sound_format.h: how a sound file keeps its samples, as the file readers find it, and the one
** decoding the player uses: every frame to interleaved 16-bit signed samples. Contract: a reader
** that answers true has checked every size and offset against the file, so that decoding reads
** only inside it and the frames need at most twice the file's size once decoded. */
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velt::media {

enum class SampleCoding : uint8_t { Signed, Unsigned, Float };

struct SoundFormat {
  uint32_t sampleRate = 0;       // frames per second, kMinSampleRate to kMaxSampleRate
  uint16_t channels = 0;         // 1 or 2
  uint16_t bytesPerSample = 0;   // 1 to 4 for integers (left-justified), 4 or 8 for Float
  SampleCoding coding = SampleCoding::Signed;
  bool bigEndian = false;
  uint32_t dataOffset = 0;       // the first sample byte in the file
  uint32_t frameCount = 0;       // at least 1; all of them lie inside the file

  uint32_t frameBytes() const { return uint32_t(channels) * bytesPerSample; }
};

/* Rates outside these bounds are taken for a damaged header. */
inline constexpr uint32_t kMinSampleRate = 1000;
inline constexpr uint32_t kMaxSampleRate = 384000;

/* "RIFF" files of the "WAVE" form: integer PCM and IEEE float, plain or in the extensible format. */
bool readWave(const uint8_t* file, size_t size, SoundFormat& out);
/* "FORM" files of the "AIFF" and "AIFC" forms: uncompressed, "sowt", "raw ", float. */
bool readAiff(const uint8_t* file, size_t size, SoundFormat& out);
/* A sound file of the "SD2" type as it reaches this system: the data fork alone, without header.
** Its samples are taken for 16-bit big-endian stereo at 44,100 Hz, the form such files carry
** unless their (lost) resource fork said otherwise. */
bool readSd2(const uint8_t* file, size_t size, SoundFormat& out);

/* Chooses the reader by the file's first bytes ("RIFF", "FORM"); any other file is sound data of
** the "SD2" type only when its name ends in ".sd2" (letter case ignored). */
bool readSoundFile(const uint8_t* file, size_t size, std::string_view name, SoundFormat& out);

/* Decodes every frame of a format a reader accepted: frameCount * channels samples into out.
** Wider integers keep their top 16 bits; floats are clamped to -1 .. 1 and scaled by 32,768. */
void decodePcm16(const uint8_t* file, const SoundFormat& format, int16_t* out);

} // namespace velt::media
