/* clipboard.h: the host's clipboard, for portable code. The runtime opens it for its own hidden
** owner window; data is stored and read as a block of bytes per format. A host without a clipboard
** refuses to open it, and everything then answers empty. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velt {

/* The standard text format and the device-independent bitmap format. */
inline constexpr uint32_t kClipboardText = 1;
inline constexpr uint32_t kClipboardBitmap = 8;

/* The format registered under name (the same number for every program that registers it). */
uint32_t hostClipboardFormat(std::string_view name);
bool hostOpenClipboard();
void hostCloseClipboard();
bool hostEmptyClipboard();
bool hostClipboardHas(uint32_t format);
/* The bytes of format up to its first zero byte (and never past its block); false when absent. */
bool hostClipboardText(uint32_t format, std::string& text);
/* The whole block of format, as the host sized it; false when absent. */
bool hostClipboardBlock(uint32_t format, std::string& bytes);
/* Stores text and one zero byte as format, replacing what the format held. */
bool hostSetClipboardText(uint32_t format, std::string_view text);

} // namespace velt
