/* group_box.cpp: the language's group box: its pane and its members (a caption and a font, each
** stored and, with a pane, given to the native box). */
#include "controls/simple_controls.h"
#include "library/strings/string_routines.h"

namespace velt::controls {

namespace {

GroupBoxControl* group(ObjectBase* o) { return static_cast<GroupBoxControl*>(o); }

void VELT_CDECL GroupBoxConstructor(ObjectBase* o, ObjectDefinition*) { group(o)->controlFont.setDefault(); }

void VELT_CDECL GroupBoxDestructor(ObjectBase* o, ObjectDefinition*) {
  GroupBoxControl* c = group(o);
  closePane(c);
  RuntimeUnlockString(c->m_caption);
  c->controlFont.release();
}

void VELT_CDECL GroupBoxCreatePane(ObjectBase* o) {
  GroupBoxControl* c = group(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  if (!window || c->paneInstance) return;
  c->paneInstance =
      ui::newGroupBox(c->controlFont.getFont(), window, c->mTabPanelIndex, c->m_rBounds, textOf(c->m_caption));
  if (!c->mVisible) c->paneInstance->HandleAction(8);
}

} // namespace

ControlKind groupBoxKind{"GroupBox", GroupBoxConstructor, GroupBoxDestructor, GroupBoxCreatePane, {}};

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

stringStorage* VELT_CDECL groupCaptionGetter(ObjectBase* o, int32_t) {
  RuntimeLockString(group(o)->m_caption);
  return group(o)->m_caption;
}

void VELT_CDECL groupCaptionSetter(ObjectBase* o, int32_t, stringStorage* value) {
  velt::replaceString(group(o)->m_caption, value);
  if (velt::ui::SubPane* pane = paneOf(o)) static_cast<velt::ui::TextPane*>(pane)->setTitle(textOf(value));
}

VELT_FONT_ROUTINES(group, GroupBoxControl, velt::ui::TextPane)

} // extern "C"
