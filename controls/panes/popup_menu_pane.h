/* popup_menu_pane.h: the framework pane of a pop-up menu: rows of text, each with an opaque tag
** its delegate owns, and one selected row (popup_menu_pane.cpp). It knows nothing of the
** language: the router listens to it. */
#pragma once
#include <string>

#include "controls/panes/text_pane.h"

namespace velt::ui {

class PopupMenu;

class PopupMenuDelegate {
public:
  /* The selected row changed: chosen by the user or set by setSelection (even to the same row). */
  virtual void PopupMenuChanged(PopupMenu* menu) = 0;
  /* A row's tag is no longer kept (its row or the pane went). */
  virtual void PopupTagDropped(void* tag) = 0;

protected:
  ~PopupMenuDelegate() = default;
};

/* Rows count from 0; callers keep row numbers within 0 … count − 1 (insertRow: 0 … count). */
class PopupMenu : public TextPane {
public:
  using TextPane::TextPane;
  virtual int32_t count() = 0;
  virtual void insertRow(int32_t row, const std::string& text) = 0;
  virtual void removeRow(int32_t row) = 0;
  virtual void removeAll() = 0;
  virtual std::string getRow(int32_t row) = 0;
  virtual void setRow(int32_t row, const std::string& text) = 0;
  virtual void* getTag(int32_t row) = 0;
  /* The old tag is dropped (told to the delegate). */
  virtual void setTag(int32_t row, void* tag) = 0;
  virtual int32_t getSelection() = 0;  // −1: none
  virtual void setSelection(int32_t row) = 0;
};

/* A native drop-down list without rows; its list opens 200 units below r's top. */
PopupMenu* newPopupMenu(PopupMenuDelegate* delegate, const FontStructure& font, ContainerPane* window,
                        int32_t tabPanelIndex, const Rect& r);

} // namespace velt::ui
