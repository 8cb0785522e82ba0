/* code_pages_win32.cpp: code_pages.h on Windows: IsValidCodePage, MultiByteToWideChar and
** WideCharToMultiByte. */
#include "platform/code_pages.h"

#include <windows.h>

namespace velt {

// Asks the system whether a code page is valid and lets it convert text in both directions. Each
// conversion calls the system twice, first to measure and then to fill a string of exactly that
// size.
bool hostCodePageInstalled(uint32_t codePage) { return IsValidCodePage(codePage) != 0; }

bool hostWidenText(uint32_t codePage, std::string_view bytes, std::u16string& text) {
  text.clear();
  // The system calls reject a length of zero, so empty text succeeds here, whatever the code page.
  if (bytes.empty()) return true;
  int n = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
  if (n <= 0) return false;
  text.resize(size_t(n));
  MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), reinterpret_cast<wchar_t*>(text.data()), n);
  return true;
}

bool hostNarrowText(uint32_t codePage, std::u16string_view text, std::string& bytes) {
  bytes.clear();
  if (text.empty()) return true;
  const wchar_t* wide = reinterpret_cast<const wchar_t*>(text.data());
  // With no buffer the call only returns the byte count needed.
  int n = WideCharToMultiByte(codePage, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  bytes.resize(size_t(n));
  WideCharToMultiByte(codePage, 0, wide, int(text.size()), bytes.data(), n, nullptr, nullptr);
  return true;
}

} // namespace velt
