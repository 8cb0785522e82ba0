/* bevel_button.h: the instance data of BevelButton, shared by its drawing and behaviour
** (bevel_button.cpp) and its menu rows and action receivers (bevel_button_rows.cpp). */
#pragma once
#include <cstdint>

#include "abi/plugin_interface.h"
#include "plugins/appearance/services.h"

namespace bevel {

/* A menu row: its text (one reference held; null for a separator). */
struct Row {
  Row* next;
  void* text;
  uint8_t separator;
};

/* An object told PerformAction after each press (one reference held). */
struct Receiver {
  Receiver* next;
  void* receiver;
};

/* Offsets in the instance data. */
enum : int32_t {
  kCaption = 0, kHasMenu = 8, kIconAlign = 16, kCaptionAlign = 20, kCaptionPlacement = 24, kMenuValue = 28,
  kValue = 30, kRows = 32, kTextFont = 36, kTextSize = 40, kBold = 44, kItalic = 45, kUnderline = 46,
  kIconDescription = 48, kIcon = 64, kIconDX = 68, kIconDY = 72, kCaptionDelta = 76, kBevel = 80, kButtonType = 96,
  kReceivers = 100, kPressed = 104,
};

inline Row*& rowsOf(void* control) { return appearance::field<Row*>(control, kRows); }
inline Receiver*& receiversOf(void* control) { return appearance::field<Receiver*>(control, kReceivers); }

/* Frees every row, releasing its text. */
void freeRows(void* control);
/* Calls PerformAction of each receiver, most recently added first. */
void tellReceivers(void* control);

} // namespace bevel
