/* edit_panes.h: the framework pane of an edit field (a host "EDIT" for plain single-line fields, a
** rich edit for the other kinds) and the delegate that hears its text, selection, focus, key and menu
** notifications (edit_control_pane.cpp). The pane knows nothing of the language: a router listens.
** Positions are 0-based character offsets; a selection is (start, end) with start <= end. */
#pragma once
#include <string>

#include "controls/panes/text_pane.h"

namespace velt::ui {

class EditControl;
struct RunMenuItem;

/* The base versions do nothing and answer false. */
class EditControlDelegate {
public:
  virtual void EditControlTextChange(EditControl*) {}
  virtual void EditControlSelChange(EditControl*) {}
  virtual void EditControlGainedFocus(EditControl*) {}
  virtual void EditControlLostFocus(EditControl*) {}
  /* A typed character before the host sees it; true discards it. */
  virtual bool EditControlHandleKeyPress(EditControl*, int32_t /*ch*/, int32_t /*scan*/, int32_t /*mods*/) {
    return false;
  }
  /* After the field enabled its own editing items. */
  virtual void EditControlEnableMenuOptions(EditControl*) {}
  /* A chosen menu item, before the field's own editing items; true when handled. */
  virtual bool EditControlHandleRuntimeMenuCommand(EditControl*, RunMenuItem*) { return false; }

protected:
  ~EditControlDelegate() = default;
};

/* The character style of a selection: each attribute as it is uniform over the selection. */
struct SelectionStyle {
  bool bold = false, italic = false, underline = false;
  bool plain = false;    // none of the three anywhere in the selection
  std::string font;      // empty when mixed
  int32_t size = 0;      // points; 0 when mixed
  int32_t colour = 0;    // 0xRRGGBB; 0 when mixed
};

/* Which character attribute a style setter changes. */
enum class StyleField { kBold, kItalic, kUnderline, kPlain, kFont, kSize, kColour };

class EditControl : public TextPane {
public:
  using TextPane::TextPane;
  /* The text as the user sees it unmasked (the hidden text in password mode). */
  virtual std::string GetText() = 0;
  /* Replaces the whole text; the host reports the change like a typed one. */
  virtual void SetText(const std::string& text) = 0;
  virtual void GetSelection(int32_t& start, int32_t& end) = 0;
  /* Selects (start, end) and tells the delegate of the selection change. */
  virtual void SetSelection(int32_t start, int32_t end) = 0;
  virtual std::string GetSelText() = 0;
  /* Replaces the selection (undoable in the host), then tells text and selection changes. */
  virtual void SetSelText(const std::string& text) = 0;
  /* The editing commands through the system clipboard; each tells the text and selection change. */
  virtual void EditCut() = 0;
  virtual void EditCopy() = 0;
  virtual void EditPaste() = 0;
  virtual void EditClear() = 0;
  virtual void SetReadOnly(bool on) = 0;
  virtual void setPasswordMode(bool on) = 0;
  /* The longest text the user may type; 0: no limit. */
  virtual void setLimitText(int32_t limit) = 0;
  virtual void setBackgroundColor(int32_t rgb) = 0;
  /* Rich kinds only: the selection's style, and setting one attribute of it. */
  virtual SelectionStyle getSelectionStyle() = 0;
  virtual void setSelectionStyle(StyleField field, const SelectionStyle& value) = 0;
};

/* What the host control is made as. */
struct EditKind {
  bool styled = false, multiLine = false, border = true, scrollBar = true;
};

/* The host's edit field, child of the window pane at r on a tab page, showing text without telling
** the delegate. */
EditControl* newEditControl(EditControlDelegate* delegate, const FontStructure& font, ContainerPane* window,
                            int32_t tabPanelIndex, const Rect& r, const EditKind& kind, const std::string& text,
                            bool readOnly, int32_t limit);

} // namespace velt::ui
