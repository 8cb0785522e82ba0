/* controls.h: what each appearance control gives the member list (appearance.def): its
** operations, and the accessors and methods of its own. */
#pragma once
#include <cstdint>

#include "abi/plugin_interface.h"

extern VELTcontrolBehaviour gBevelButtonBehaviour, gChasingArrowsBehaviour, gLittleArrowsBehaviour,
    gPlacardBehaviour, gSeparatorBehaviour, gPopupArrowBehaviour, gDisclosureTriangleBehaviour, gImageWellBehaviour;

/* BevelButton (bevel_button.cpp, bevel_button_rows.cpp) */
void* bevelCaptionGetter(void* control, int32_t);
void bevelCaptionSetter(void* control, int32_t, void* caption);
void bevelIconSetter(void* control, int32_t, void* picture);
int32_t bevelMenuValueGetter(void* control, int32_t);
void bevelMenuValueSetter(void* control, int32_t, int32_t value);
void bevelDeleteAllRows(void* control);
void bevelAddRow(void* control, void* text);
void bevelAddSeparator(void* control);
void bevelRemoveRow(void* control, int32_t row);
void bevelInsertRow(void* control, int32_t row, void* text);
void* bevelListGetter(void* control, int32_t row);
void bevelListSetter(void* control, int32_t row, void* text);
void bevelAddReceiver(void* control, void* receiver);
void bevelRemoveReceiver(void* control, void* receiver);

/* ImageWell (image_well.cpp) */
void imageWellImageSetter(void* control, int32_t, void* picture);

/* The PopupArrow figure of that facing with its top-left at (left, top), filled black; also the
** menu mark of BevelButton (popup_arrow.cpp). */
void drawPopupArrowFigure(void* dc, int32_t left, int32_t top, int32_t facing);
