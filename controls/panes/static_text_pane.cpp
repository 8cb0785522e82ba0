/* static_text_pane.cpp: the static text pane: a "VT_Pane" window (opaque) that draws its caption
** itself. One line is centred vertically; more lines follow each other a line height (leading
** included) apart, an empty line keeping its place; multi-line text wraps at words from the top. */
#include <vector>

#include "controls/panes/simple_panes.h"

namespace velt::ui {

namespace {

/* The lines of text split at CR, LF or CR LF. */
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += ch;
    }
  }
  return lines;
}

class OSStaticText final : public StaticText {
public:
  OSStaticText(const FontStructure& font, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
               const StaticTextSettings& settings)
      : StaticText(window, tabPanelIndex, r, nullptr, "VT_Pane", 0, 0), mSettings(settings), mFont(font) {}

  void setTitle(const std::string& title) override { change(mSettings.caption, title); }
  void setAlignment(int32_t alignment) override { change(mSettings.alignment, alignment); }
  void setTextColor(int32_t colour) override { change(mSettings.colour, colour); }
  void setFont(const FontStructure& font) override {
    if (font.fontName == mFont.fontName && font.fontSize == mFont.fontSize && font.getMacStyle() == mFont.getMacStyle())
      return;
    mFont = font;
    InvalidatePane();
  }

  void Redraw(Graphics* g) override {
    if (!effectivelyVisible()) return;
    g->TextFont(mFont.fontName);
    g->TextSize(mFont.fontSize);
    g->TextFace(mFont.getMacStyle());
    g->ForeColor(NativeColour(mSettings.colour));
    const Rect& r = m_rBounds;
    if (mSettings.multiLine) {
      g->DrawWrapText(mSettings.caption, r, mSettings.alignment);
      return;
    }
    int32_t lineHeight = g->FontHeight();
    int32_t baseline = r.top + (r.height() - lineHeight) / 2 + g->FontAscent();
    for (const std::string& line : linesOf(mSettings.caption)) {
      int32_t x = r.left;
      if (mSettings.alignment == 1) x = r.left + (r.width() - g->StringWidth(line)) / 2;
      else if (mSettings.alignment == 2) x = r.right - g->StringWidth(line);
      g->DrawString(line, x, baseline);
      baseline += g->FontLeading() + lineHeight;
    }
  }

private:
  template <class T>
  void change(T& field, const T& value) {
    field = value;
    InvalidatePane();
  }

  StaticTextSettings mSettings;
  FontStructure mFont;
};

} // namespace

StaticText* newStaticText(const FontStructure& font, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
                          const StaticTextSettings& settings) {
  return new OSStaticText(font, window, tabPanelIndex, r, settings);
}

} // namespace velt::ui
