/* clipboard_win32.cpp: the Windows clipboard (see clipboard.h), opened for a hidden message-only
** window the runtime makes on first use: emptying the clipboard makes that window its owner, which
** the system needs before it takes data. Data goes in movable, shareable global blocks. */
#include "platform/clipboard.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace velt {

namespace {

HWND ownerWindow() {
  static HWND owner = [] {
    WNDCLASSA cls{};
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "VTClipboardOwner";
    RegisterClassA(&cls);
    return CreateWindowExA(0, cls.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
  }();
  return owner;
}

} // namespace

uint32_t hostClipboardFormat(std::string_view name) { return RegisterClipboardFormatA(std::string(name).c_str()); }

bool hostOpenClipboard() { return OpenClipboard(ownerWindow()); }
void hostCloseClipboard() { CloseClipboard(); }
bool hostEmptyClipboard() { return EmptyClipboard(); }
bool hostClipboardHas(uint32_t format) { return format && IsClipboardFormatAvailable(format); }

bool hostClipboardBlock(uint32_t format, std::string& bytes) {
  bytes.clear();
  HANDLE data = format ? GetClipboardData(format) : nullptr;
  if (!data) return false;
  const char* block = static_cast<const char*>(GlobalLock(data));
  if (!block) return false;
  bytes.assign(block, GlobalSize(data));
  GlobalUnlock(data);
  return true;
}

bool hostClipboardText(uint32_t format, std::string& text) {
  if (!hostClipboardBlock(format, text)) return false;
  text.resize(strnlen(text.data(), text.size()));
  return true;
}

bool hostSetClipboardText(uint32_t format, std::string_view text) {
  if (!format) return false;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
  if (!block) return false;
  char* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, text.data(), text.size());
  bytes[text.size()] = '\0';
  GlobalUnlock(block);
  if (SetClipboardData(format, block)) return true;
  GlobalFree(block);
  return false;
}

} // namespace velt
