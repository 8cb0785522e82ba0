/* clipboard_host.cpp: native builds have no clipboard: it never opens (see clipboard.h). */
#include "platform/clipboard.h"

namespace velt {

uint32_t hostClipboardFormat(std::string_view) { return 0; }
bool hostOpenClipboard() { return false; }
void hostCloseClipboard() {}
bool hostEmptyClipboard() { return false; }
bool hostClipboardHas(uint32_t) { return false; }
bool hostClipboardBlock(uint32_t, std::string&) { return false; }
bool hostClipboardText(uint32_t, std::string&) { return false; }
bool hostSetClipboardText(uint32_t, std::string_view) { return false; }

} // namespace velt
