/* simple_controls.h: the language's static texts, shapes, scroll bars, sliders, group boxes and
** progress bars: their objects (laid out after RuntimeControl, sizes as abi/classlib.def gives them)
** and the router that turns a scroll bar's changes into "ValueChanged" events (static_text.cpp,
** shapes.cpp, scroll_bar.cpp, group_box.cpp, progress_bar.cpp). */
#pragma once
#include <cstddef>

#include "abi/classlib.h"
#include "controls/panes/simple_panes.h"
#include "controls/runtime_control.h"

namespace velt::controls {

class RuntimeScrollerRouter;

struct StaticTextControl : RuntimeControl {
  ObjFontStructure controlFont;
  stringStorage* m_caption;
  int16_t m_alignment;  // 0 left, 1 centre, 2 right
  int32_t mTextColor;
  uint8_t mMultiLine;
};

/* Also the object of a slider. The pane, when there is one, holds the value and range. */
struct ScrollBarControl : RuntimeControl {
  RuntimeScrollerRouter* mRouter;
  int32_t m_minimum, mValue, mMaximum;
  int32_t m_step, m_pageStep;
  uint8_t m_liveScroll;
};

struct GroupBoxControl : RuntimeControl {
  ObjFontStructure controlFont;
  stringStorage* m_caption;
};

/* Rectangles, ovals and round rectangles: colours 0x00RRGGBB, the rest 16-bit. */
struct RectangleControl : RuntimeControl {
  int32_t m_fillColour, m_borderTopLeft, m_borderBottomRight;
  int16_t m_border;
};
struct OvalControl : RuntimeControl {
  int32_t m_fillColour, m_borderColour;
  int16_t m_border;
};
struct RoundRectangleControl : RuntimeControl {
  int32_t m_fillColour, m_borderColour;
  int16_t m_border, m_ovalWidth, m_ovalHeight;
};
/* End points in window coordinates. */
struct LineControl : RuntimeControl {
  int32_t x1, x2, y1, y2;
  int16_t borderWidth;
  int32_t m_lineColour;
};

struct ProgressBarControl : RuntimeControl {
  int32_t mValue, mMaximum;
};

/* The controls extend RuntimeControl, so they are not standard-layout; their fields' offsets are
** still fixed, and abi/classlib.def names some of them. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(void*) != 4 || (sizeof(RectangleControl) == classlib::find("Rectangle")->size &&
                                     sizeof(OvalControl) == classlib::find("Oval")->size &&
                                     sizeof(RoundRectangleControl) == classlib::find("RoundRectangle")->size &&
                                     sizeof(LineControl) == classlib::find("Line")->size &&
                                     offsetof(RoundRectangleControl, m_ovalHeight) == 100 &&
                                     offsetof(LineControl, m_lineColour) == 108 &&
                                     sizeof(ProgressBarControl) == classlib::find("ProgressBar")->size &&
                                     sizeof(GroupBoxControl) == classlib::find("GroupBox")->size &&
                                     sizeof(StaticTextControl) == classlib::find("StaticText")->size &&
                                     sizeof(ScrollBarControl) == classlib::find("ScrollBar")->size &&
                                     sizeof(ScrollBarControl) == classlib::find("Slider")->size),
              "compiled subclasses of these controls put their fields after these layouts");
static_assert(sizeof(void*) != 4 || (offsetof(StaticTextControl, controlFont.fontName) == 88 &&
                                     offsetof(StaticTextControl, controlFont.fontSize) == 92 &&
                                     offsetof(StaticTextControl, controlFont.fontBold) == 94 &&
                                     offsetof(StaticTextControl, controlFont.fontItalic) == 95 &&
                                     offsetof(StaticTextControl, controlFont.fontUnderline) == 96 &&
                                     offsetof(StaticTextControl, m_caption) == 100 &&
                                     offsetof(StaticTextControl, m_alignment) == 104 &&
                                     offsetof(StaticTextControl, mTextColor) == 108 &&
                                     offsetof(StaticTextControl, mMultiLine) == 112 &&
                                     offsetof(ScrollBarControl, m_step) == 104 &&
                                     offsetof(ScrollBarControl, m_pageStep) == 108 &&
                                     offsetof(ScrollBarControl, m_liveScroll) == 112),
              "abi/classlib.def names these fields by their offsets");
#pragma GCC diagnostic pop

/* Creation and changes made while one is being told raise no "ValueChanged". */
class RuntimeScrollerRouter final : public ui::ScrollerDelegate {
public:
  explicit RuntimeScrollerRouter(ScrollBarControl* owner) : mOwner(owner) {}
  void ScrollerValueChanged(ui::Scroller* scroller, int32_t oldValue, int32_t newValue) override;
  ScrollBarControl* mOwner;
  int32_t mChanging = 0;
};

extern ControlKind staticTextKind, scrollBarKind, sliderKind, groupBoxKind, progressBarKind;
extern ControlKind rectangleKind, ovalKind, roundRectangleKind, lineKind, contextualMenuKind;
/* The pop-up menu and its "RowTagProvider" part (popup_menu.cpp). */
extern ControlKind popupMenuKind, popupRowTagKind;

} // namespace velt::controls
