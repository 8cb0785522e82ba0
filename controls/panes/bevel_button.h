/* bevel_button.h: a self-drawn button with a bevelled frame, the heading of a list box column. It
** looks pressed while its value is non-zero (the current heading) or while the mouse holds it down;
** a click reaches its delegate only when the button is released over it. */
#pragma once
#include <string>

#include "ui/graphics.h"
#include "ui/pane.h"

namespace velt::ui {

class BevelButton;

class BevelButtonDelegate {
public:
  virtual void BevelButtonClicked(BevelButton* button) = 0;

protected:
  ~BevelButtonDelegate() = default;
};

class BevelButton : public SubPane {
public:
  BevelButton(BevelButtonDelegate* delegate, const FontStructure& font, const std::string& title,
              ContainerPane* parent, int32_t tabPanelIndex, const Rect& r);
  void Redraw(Graphics* g) override;
  bool HandleClick(int32_t x, int32_t y, int32_t modifiers) override;
  void HandleMouseDrag(int32_t x, int32_t y) override;
  void HandleMouseUp(int32_t x, int32_t y) override;

  void setValue(int32_t value);
  int32_t getValue() const { return mValue; }
  void setTitle(const std::string& title);
  void setFont(const FontStructure& font);
  bool depressed() const { return mDepressed; }

private:
  BevelButtonDelegate* mDelegate;
  std::string mTitle;
  int32_t mValue = 0;
  bool mDepressed = false;
};

} // namespace velt::ui
