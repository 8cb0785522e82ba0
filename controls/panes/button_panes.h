/* button_panes.h: the framework panes of push buttons, check boxes and radio buttons, each an
** abstract pane with a delegate that hears its clicks and changes, made by a factory that builds the
** host's native button inside a container pane (push_button_pane.cpp, check_box_pane.cpp,
** radio_button_pane.cpp). These panes know nothing of the language: routers listen to them. */
#pragma once
#include <string>

#include "controls/panes/text_pane.h"

namespace velt::ui {

class PushButton;
class CheckBox;
class RadioButton;

class PushButtonDelegate {
public:
  virtual void PushButtonClicked(PushButton* button) = 0;

protected:
  ~PushButtonDelegate() = default;
};

class CheckBoxDelegate {
public:
  virtual void CheckBoxChanged(CheckBox* box) = 0;

protected:
  ~CheckBoxDelegate() = default;
};

class RadioButtonDelegate {
public:
  virtual void RadioButtonSet(RadioButton* button) = 0;
  virtual void RadioButtonUnset(RadioButton* button) = 0;

protected:
  ~RadioButtonDelegate() = default;
};

class PushButton : public TextPane {
public:
  using TextPane::TextPane;
  virtual void setDefault(bool on) = 0;
  virtual void setCancel(bool on) = 0;
  /* Clicks the button as the mouse would, when it is enabled. */
  virtual void PressButton() = 0;
};

/* setValue always tells the delegate, changed or not, whoever asked. */
class CheckBox : public TextPane {
public:
  using TextPane::TextPane;
  virtual void setValue(bool on) = 0;
  virtual bool getValue() = 0;
};

/* setValue(true) switches the other buttons of the group off (each telling its own delegate);
** the delegate then hears RadioButtonSet or RadioButtonUnset. */
class RadioButton : public TextPane {
public:
  using TextPane::TextPane;
  virtual void setValue(bool on) = 0;
  virtual bool getValue() = 0;
  void ResetRadio() override { setValue(false); }
};

/* The host's buttons, children of the window pane at r (window coordinates) on a tab page; a check
** box or radio button starts checked when initial is true, without telling its delegate. */
PushButton* newPushButton(PushButtonDelegate* delegate, const FontStructure& font, ContainerPane* window,
                          int32_t tabPanelIndex, const Rect& r, const std::string& caption);
CheckBox* newCheckBox(CheckBoxDelegate* delegate, const FontStructure& font, ContainerPane* window,
                      int32_t tabPanelIndex, const Rect& r, const std::string& caption, bool initial);
RadioButton* newRadioButton(RadioButtonDelegate* delegate, const FontStructure& font, ContainerPane* window,
                            int32_t tabPanelIndex, const Rect& r, const std::string& caption, bool initial);

} // namespace velt::ui
