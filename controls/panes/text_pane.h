/* text_pane.h: the framework pane of a control that shows a caption or text in a font of its own
** (buttons, static texts, edit fields): what a control's caption and font setters call, whatever
** the pane draws with. */
#pragma once
#include <string>

#include "ui/graphics.h"
#include "ui/pane.h"

namespace velt::ui {

/* A pane that shows a caption in a font of its own. */
class TextPane : public ContainerPane {
public:
  using ContainerPane::ContainerPane;
  virtual void setTitle(const std::string& title) = 0;
  virtual void setFont(const FontStructure& font) = 0;
};

} // namespace velt::ui
