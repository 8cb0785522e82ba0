/* shape_panes.cpp: rectangles, ovals, round rectangles and lines: "VT_Pane" windows that draw
** themselves (only when visible) and leave the graphics' colour and pen as they found them.
** Rectangles are opaque; the other shapes are transparent, so what lies under them shows. */
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "controls/panes/simple_panes.h"

namespace velt::ui {

namespace {

/* The graphics' colour and pen, given back when the shape is drawn. */
class SavedPen {
public:
  explicit SavedPen(Graphics* g) : mG(g), mColour(g->mForeColour), mWidth(g->mPenWidth), mHeight(g->mPenHeight) {}
  ~SavedPen() {
    mG->ForeColor(mColour);
    mG->PenSize(mWidth, mHeight);
  }

private:
  Graphics* mG;
  COLORREF mColour;
  int32_t mWidth, mHeight;
};

int16_t s16(int32_t v) { return int16_t(std::clamp(v, int32_t(INT16_MIN), int32_t(INT16_MAX))); }

class ShapePane final : public SubPane {
public:
  ShapePane(ShapeKind kind, ContainerPane* window, int32_t tabPanelIndex, const Rect& r, const ShapeSettings& s)
      : SubPane(window, tabPanelIndex, r, nullptr, "VT_Pane", 0, kind == ShapeKind::Rectangle ? 0 : WS_EX_TRANSPARENT),
        mKind(kind), mSettings(s) {}

  void Redraw(Graphics* g) override {
    if (!effectivelyVisible()) return;
    SavedPen saved(g);
    int32_t border = std::abs(mSettings.border);
    const Rect& r = m_rBounds;
    if (mKind == ShapeKind::Rectangle) {
      drawRectangle(g, r, border);
      return;
    }
    g->ForeColor(NativeColour(mSettings.fill));
    if (mKind == ShapeKind::Oval) g->FillOval(r);
    else g->FillRoundRect(r, mSettings.ovalWidth, mSettings.ovalHeight);
    if (border == 0) return;
    g->ForeColor(NativeColour(mSettings.borderColour));
    g->PenSize(border, border);
    if (mKind == ShapeKind::Oval) g->FrameOval(r);
    else g->FrameRoundRect(r, mSettings.ovalWidth, mSettings.ovalHeight);
  }

  /* The inside, then one ring per unit of border: top and left edges in the top-left colour,
  ** bottom and right edges in the bottom-right colour. */
  void drawRectangle(Graphics* g, const Rect& r, int32_t border) {
    g->ForeColor(NativeColour(mSettings.fill));
    g->FillRect(Rect{s16(r.top + border), s16(r.left + border), s16(r.bottom - border), s16(r.right - border)});
    g->PenSize(1, 1);
    for (int32_t i = 0; i < border; ++i) {
      g->ForeColor(NativeColour(mSettings.borderColour));
      g->MoveTo(r.left + i, r.bottom - i - 1);
      g->LineTo(r.left + i, r.top + i);
      g->LineTo(r.right - i - 1, r.top + i);
      g->ForeColor(NativeColour(mSettings.bottomRight));
      g->MoveTo(r.left + i + 1, r.bottom - i - 1);
      g->LineTo(r.right - i - 1, r.bottom - i - 1);
      g->LineTo(r.right - i - 1, r.top + i + 1);
    }
  }

  bool HasSpecialBackground(COLORREF& colour) override {
    if (mKind != ShapeKind::Rectangle) return false;
    colour = NativeColour(mSettings.fill);
    return true;
  }

  bool GetMirroredField(int32_t field, int32_t& value) override {
    int32_t* f = fieldOf(field);
    if (f) value = *f;
    return f != nullptr;
  }
  bool SetMirroredField(int32_t field, int32_t value) override {
    int32_t* f = fieldOf(field);
    if (f) *f = value;
    return f != nullptr;
  }

private:
  int32_t* fieldOf(int32_t field) {
    switch (field) {
      case kShapeFill: return &mSettings.fill;
      case kShapeBorderColour: return &mSettings.borderColour;
      case kShapeBottomRight: return &mSettings.bottomRight;
      case kShapeBorder: return &mSettings.border;
      case kShapeOvalWidth: return &mSettings.ovalWidth;
      case kShapeOvalHeight: return &mSettings.ovalHeight;
      default: return nullptr;
    }
  }

  ShapeKind mKind;
  ShapeSettings mSettings;
};

Rect spanned(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t before, int32_t after) {
  return Rect{s16(std::min(y1, y2) - before), s16(std::min(x1, x2) - before), s16(std::max(y1, y2) + after),
              s16(std::max(x1, x2) + after)};
}

class OSLine final : public LinePane {
public:
  OSLine(ContainerPane* window, int32_t tabPanelIndex, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t border,
         int32_t colour)
      : LinePane(window, tabPanelIndex, spanned(x1, y1, x2, y2, border / 2, border - border / 2), nullptr, "VT_Pane",
                 0, WS_EX_TRANSPARENT),
        mX1(x1), mY1(y1), mX2(x2), mY2(y2), mBorder(border), mColour(colour) {}

  void Redraw(Graphics* g) override {
    if (!effectivelyVisible()) return;
    SavedPen saved(g);
    g->PenSize(mBorder, mBorder);
    if (mColour) g->ForeColor(NativeColour(mColour));
    g->MoveTo(mX1, mY1);  // the host's pen is centred on the line: it covers the pane's rectangle
    g->LineTo(mX2, mY2);
  }

  void setEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    invalidateLine();
    mX1 = x1, mY1 = y1, mX2 = x2, mY2 = y2;
    Rect r = spanned(x1, y1, x2, y2, mBorder / 2, mBorder - mBorder / 2);
    SubPane::MovePane(r, true);
    invalidateLine();
  }
  void getEnds(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const override {
    x1 = mX1, y1 = mY1, x2 = mX2, y2 = mY2;
  }
  /* Moved by its window (locks, Left and Top): the end points follow the displacement. */
  void MovePane(const Rect& r, bool invalidate) override {
    int32_t dx = r.left - m_rBounds.left, dy = r.top - m_rBounds.top;
    mX1 += dx, mX2 += dx, mY1 += dy, mY2 += dy;
    SubPane::MovePane(r, invalidate);
  }

  bool GetMirroredField(int32_t field, int32_t& value) override {
    if (field == kShapeBorder) value = mBorder;
    else if (field == kShapeLineColour) value = mColour;
    else return false;
    return true;
  }
  bool SetMirroredField(int32_t field, int32_t value) override {
    if (field == kShapeBorder) mBorder = value;
    else if (field == kShapeLineColour) mColour = value;
    else return false;
    return true;
  }

private:
  /* The rectangle the end points span, extended right and down by the border. */
  void invalidateLine() { InvalidatePaneRect(spanned(mX1, mY1, mX2, mY2, 0, mBorder)); }

  int32_t mX1, mY1, mX2, mY2, mBorder, mColour;
};

} // namespace

SubPane* newShape(ShapeKind kind, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
                  const ShapeSettings& settings) {
  return new ShapePane(kind, window, tabPanelIndex, r, settings);
}

LinePane* newLine(ContainerPane* window, int32_t tabPanelIndex, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  int32_t border, int32_t colour) {
  return new OSLine(window, tabPanelIndex, x1, y1, x2, y2, border, colour);
}

} // namespace velt::ui
