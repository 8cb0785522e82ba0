/* show_url.cpp: showing an address. Only web, mail and file addresses are opened, so that no text
** a program passes on can start a command or a document: "http:", "https:" and "file:" addresses go
** to the system's web browser as its argument, "mailto:" addresses to the shell's mail handler.
** Anything else is refused without a message. */
#include <string_view>

#include "library/strings/string_storage.h"
#include "objects/globals/globals.h"
#include "platform/system.h"

namespace {

/* Whether text starts with scheme, letter case ignored. */
bool hasScheme(std::string_view text, std::string_view scheme) {
  if (text.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if ((text[i] | 0x20) != scheme[i]) return false;
  return true;
}

void LaunchURL(const char* address) {
  std::string_view text = address;
  if (hasScheme(text, "mailto:")) velt::hostOpenAddress(address);
  else if (hasScheme(text, "http:") || hasScheme(text, "https:") || hasScheme(text, "file:"))
    velt::hostOpenInBrowser(address);
}

} // namespace

extern "C" {

void VELT_CDECL GlobalShowURL(stringStorage* url) { LaunchURL(velt::stringText(url)); }

void VELT_CDECL RuntimeShowURL(ObjectBase*, stringStorage* url) { LaunchURL(velt::stringText(url)); }

} // extern "C"
