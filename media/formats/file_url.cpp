/* file_url.cpp: pathFromUrl (see file_url.h). A scheme is two or more letters before "://", so
** that a drive letter ("C:\x.wav") reads as a path. */
#include "media/formats/file_url.h"

namespace velt::media {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(c | 0x20);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if ((text[i] | 0x20) != (prefix[i] | 0x20)) return false;
  return true;
}

/* Some other scheme: letters (two or more), then "://". */
bool hasForeignScheme(std::string_view url) {
  size_t n = 0;
  while (n < url.size() && ((url[n] | 0x20) >= 'a' && (url[n] | 0x20) <= 'z')) ++n;
  return n >= 2 && url.substr(n, 3) == "://";
}

} // namespace

bool pathFromUrl(std::string_view url, std::string& path) {
  path.clear();
  if (!startsWithNoCase(url, "file:")) {
    if (hasForeignScheme(url) || url.empty()) return false;
    path = std::string(url);
    return true;
  }
  std::string_view rest = url.substr(5);
  if (rest.substr(0, 2) == "//") {  // an authority: empty or "localhost"
    rest.remove_prefix(2);
    size_t slash = rest.find('/');
    std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !startsWithNoCase(host, "localhost")) return false;
    if (!host.empty() && host.size() != 9) return false;
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  // "/C:/dir" names drive C:; "/dir" stays rooted.
  if (rest.size() >= 3 && rest[0] == '/' && rest[2] == ':') rest.remove_prefix(1);
  for (size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '%') {
      int hi = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
      int lo = hi >= 0 ? hexValue(rest[i + 2]) : -1;
      if (lo < 0 || (hi == 0 && lo == 0)) return false;
      c = char(hi * 16 + lo);
      i += 2;
    } else if (c == '/') {
      c = '\\';
    }
    path += c;
  }
  return !path.empty();
}

} // namespace velt::media
