/* select_color.cpp: the system's colour dialog, owned by the window that owns dialogs now. The
** custom colours the user mixes are kept for the next dialog of the run. */
#include <windows.h>

#include <cstdint>

#include "objects/objects.h"
#include "platform/common_dialogs.h"
#include "ui/graphics.h"
#include "ui/window.h"

using namespace velt::ui;

extern "C" {

/* colour (0x00RRGGBB) is preselected; confirmed, it becomes the choice and the result is true;
** cancelled, it stays and the result is false. */
bool VELT_CDECL selectColor(int32_t* colour) {
  static COLORREF custom[16];
  if (!colour) return false;
  DropCurrentGraphics();
  CHOOSECOLORA c{};
  c.lStructSize = sizeof c;
  c.hwndOwner = Win32DialogParent();
  c.rgbResult = RGB((*colour >> 16) & 0xFF, (*colour >> 8) & 0xFF, *colour & 0xFF);
  c.lpCustColors = custom;
  c.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  if (!velt::chooseColourDialog(&c)) return false;
  *colour = GetRValue(c.rgbResult) << 16 | GetGValue(c.rgbResult) << 8 | GetBValue(c.rgbResult);
  return true;
}

} // extern "C"
