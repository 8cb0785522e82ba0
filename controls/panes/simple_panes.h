/* simple_panes.h: the framework panes of static texts, shapes, scroll bars, group boxes and
** progress bars: a self-drawn text pane, self-drawn shapes, a native scroll bar whose delegate hears
** every change of its value, a native group box and a native progress bar (static_text_pane.cpp,
** shape_panes.cpp, scroller_pane.cpp, group_box_pane.cpp, progress_bar_pane.cpp). These panes know nothing of the language: routers listen to them. */
#pragma once
#include <string>

#include "controls/panes/text_pane.h"

namespace velt::ui {

/* A caption drawn in its font and colour (0x00RRGGBB), aligned left (0), centred (1) or right (2);
** several lines split at CR, LF or CR LF, or word-wrapped when multiLine. */
class StaticText : public TextPane {
public:
  using TextPane::TextPane;
  virtual void setAlignment(int32_t alignment) = 0;
  virtual void setTextColor(int32_t colour) = 0;
};

/* What a static text pane starts with. */
struct StaticTextSettings {
  std::string caption;
  int32_t alignment = 0;
  int32_t colour = 0;
  bool multiLine = false;
};

/* Self-drawn shapes. Their colours and sizes are mirrored fields, named by ShapeField; colours are
** 0x00RRGGBB, a border width counts by its magnitude. */
enum ShapeField : int32_t {
  kShapeFill = 1,
  kShapeBorderColour,  // a rectangle's top-left colour
  kShapeBottomRight,   // a rectangle's bottom-right colour
  kShapeBorder,
  kShapeOvalWidth,
  kShapeOvalHeight,
  kShapeLineColour,  // a line's; 0 draws in the current colour
};
enum class ShapeKind : uint8_t { Rectangle, Oval, RoundRectangle };

struct ShapeSettings {
  int32_t fill = 0, borderColour = 0, bottomRight = 0, border = 0, ovalWidth = 0, ovalHeight = 0;
};

/* A rectangle is filled inside its border, framed by rings in its two colours, and gives native
** controls on it its fill colour to erase with; ovals and round rectangles are filled, then framed
** with a pen as wide as the border (none for 0). */
SubPane* newShape(ShapeKind kind, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
                  const ShapeSettings& settings);

/* A line between two end points (window coordinates), with a pen as wide as its border centred on
** it. Moving the pane moves both end points with it. */
class LinePane : public SubPane {
public:
  using SubPane::SubPane;
  /* New end points: the pane moves to the rectangle they span (widened by the border). */
  virtual void setEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  virtual void getEnds(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const = 0;
};

/* Made at the rectangle the end points span, widened by the border: from min − border / 2 to
** max + border − border / 2 (for a border of 1, max + 1). */
LinePane* newLine(ContainerPane* window, int32_t tabPanelIndex, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  int32_t border, int32_t colour);

class Scroller;

class ScrollerDelegate {
public:
  virtual void ScrollerValueChanged(Scroller* scroller, int32_t oldValue, int32_t newValue) = 0;

protected:
  ~ScrollerDelegate() = default;
};

/* Mirrored fields of a scroller, as the control's accessors name them. */
enum ScrollerField : int32_t { kScrollLineStep = 1, kScrollPageStep = 2, kScrollLiveScroll = 3 };

/* A native scroll bar, vertical when at least as tall as wide. Its value stays within minimum …
** maximum; every change of it (by the user or setValue) tells the delegate once, with the old and
** the new value; a range whose minimum is not below its maximum disables the bar. */
class Scroller : public TextPane {
public:
  using TextPane::TextPane;
  virtual void setMinimum(int32_t value) = 0;
  virtual void setMaximum(int32_t value) = 0;
  virtual void setValue(int32_t value) = 0;
  virtual int32_t getMinimum() = 0;
  virtual int32_t getMaximum() = 0;
  virtual int32_t getValue() = 0;
};

struct ScrollerSettings {
  int32_t minimum = 0, value = 0, maximum = 100;
  int32_t lineStep = 1, pageStep = 20;
  bool liveScroll = false;
};

StaticText* newStaticText(const FontStructure& font, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
                          const StaticTextSettings& settings);
/* A native progress bar over 0 … maximum; a maximum of 0 or less shows a bouncing block instead. */
class ProgressBar : public TextPane {
public:
  using TextPane::TextPane;
  virtual void setMaximum(int32_t maximum) = 0;
  virtual void setValue(int32_t value) = 0;
  virtual int32_t getValue() = 0;
  virtual bool indeterminate() const = 0;
};

ProgressBar* newProgressBar(ContainerPane* window, int32_t tabPanelIndex, const Rect& r, int32_t maximum,
                            int32_t value);
/* A frame with a caption in its top edge; its enabled state follows the pane's. */
TextPane* newGroupBox(const FontStructure& font, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
                      const std::string& caption);
/* Made with the settings' range and value without telling the delegate. */
Scroller* newScroller(ScrollerDelegate* delegate, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
                      const ScrollerSettings& settings);

} // namespace velt::ui
