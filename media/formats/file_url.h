/* file_url.h: the local file a URL names. "file:" URLs ("file:///C:/dir/a%20b.wav",
** "file://localhost/C:/x.aif") become native paths with their escapes decoded; text without a
** scheme is taken for a path as it is; other schemes name nothing on this system. */
#pragma once
#include <string>
#include <string_view>

namespace velt::media {

/* False when url names no local file (another scheme, an empty path or a bad escape). */
bool pathFromUrl(std::string_view url, std::string& path);

} // namespace velt::media
