/* stored_sound.h: a sound file turned into the form a sound stored with an application takes:
** 8-bit unsigned mono samples at 22,050 per second (the channels averaged, the rate changed by
** linear interpolation, each sample rounded to 8 bits). */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velt::media {

inline constexpr uint32_t kStoredSoundRate = 22050;

/* The samples of the sound file, or false with why when no reader accepts it. */
bool storedSoundFromFile(const uint8_t* file, size_t size, std::string_view name, std::vector<uint8_t>& samples,
                         std::string& why);

} // namespace velt::media
