/* tab_panel.h: the language's tab panel: its object (laid out after RuntimeControl, its size and
** the offsets of its plain fields as abi/classlib.def gives them) and its router (tab_panel.cpp). */
#pragma once
#include <cstddef>

#include "abi/classlib.h"
#include "controls/runtime_control.h"

namespace velt::controls {

class RuntimeTabPanelRouter;

/* mTabDefinition: the page titles, each ended by a NUL (the last one may lack it), used when the
** pane is made. mValue: the selected page counted from 0, as stored without a pane. mFacing and
** mSmallTabs are kept for the program; this host draws every tab panel the same way. */
struct TabPanelControl : RuntimeControl {
  stringStorage* mTabDefinition;
  int32_t mValue;
  RuntimeTabPanelRouter* mRouter;
  ObjFontStructure controlFont;
  uint8_t mSmallTabs;
  int32_t mFacing;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(void*) != 4 || (sizeof(TabPanelControl) == classlib::find("TabPanel")->size &&
                                     offsetof(TabPanelControl, mTabDefinition) == 88 &&
                                     offsetof(TabPanelControl, controlFont.fontName) == 100 &&
                                     offsetof(TabPanelControl, controlFont.fontSize) == 104 &&
                                     offsetof(TabPanelControl, controlFont.fontBold) == 106 &&
                                     offsetof(TabPanelControl, controlFont.fontItalic) == 107 &&
                                     offsetof(TabPanelControl, controlFont.fontUnderline) == 108 &&
                                     offsetof(TabPanelControl, mSmallTabs) == 112 &&
                                     offsetof(TabPanelControl, mFacing) == 116),
              "abi/classlib.def names these fields by their offsets");
#pragma GCC diagnostic pop

extern ControlKind tabPanelKind;

/* The selected page of a tab panel counted from 1, 0 for any other control or without pages. */
int32_t TabPanelPage(const ui::RuntimeControl* c);

} // namespace velt::controls
