/* tab_panel.cpp: the language's tab panel: its pane, its router and its members. Every change of
** the selected page (a tab clicked, or Value set, even to the same page) first shows the controls
** of that page lying inside the panel and hides the others inside it, then raises "Change". */
#include "controls/tab_panel.h"

#include "controls/callout.h"
#include "controls/panes/tab_panel_pane.h"
#include "library/strings/string_routines.h"
#include "objects/handler_call.h"

namespace velt::controls {

class RuntimeTabPanelRouter final : public ui::TabPanelDelegate {
public:
  explicit RuntimeTabPanelRouter(TabPanelControl* owner) : mOwner(owner) {}
  void TabPanelChanged(ui::TabPanel* panel) override {
    static ObjectHook* change = controlEvent("TabPanel", "Change");
    HeldObject hold(mOwner);
    mOwner->mValue = panel->getValue();
    ui::TabPanelEnforceTabs(mOwner, mOwner->mValue + 1);
    raiseEvent(mOwner, change);
  }

private:
  TabPanelControl* mOwner;
};

namespace {

TabPanelControl* tabPanel(ObjectBase* o) { return static_cast<TabPanelControl*>(o); }
ui::TabPanel* paneOfPanel(ObjectBase* o) { return static_cast<ui::TabPanel*>(paneOf(o)); }

/* The titles: each ends at a NUL; a last one without NUL counts too. */
std::vector<std::string> pageTitles(stringStorage* definition) {
  std::string all = textOf(definition);
  std::vector<std::string> titles;
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    titles.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return titles;
}

void VELT_CDECL TabPanelConstructor(ObjectBase* o, ObjectDefinition*) { tabPanel(o)->controlFont.setDefault(); }

void VELT_CDECL TabPanelDestructor(ObjectBase* o, ObjectDefinition*) {
  TabPanelControl* c = tabPanel(o);
  closePane(c);
  delete c->mRouter;
  RuntimeUnlockString(c->mTabDefinition);
  c->controlFont.release();
}

void VELT_CDECL TabPanelCreatePane(ObjectBase* o) {
  TabPanelControl* c = tabPanel(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  if (!window || c->paneInstance) return;
  if (!c->mRouter) c->mRouter = new RuntimeTabPanelRouter(c);
  ui::TabPanel* pane = ui::newTabPanel(c->mRouter, c->controlFont.getFont(), window, c->mTabPanelIndex, c->m_rBounds,
                                       pageTitles(c->mTabDefinition), c->mValue);
  c->paneInstance = pane;
  c->mValue = pane->getValue();
  if (!c->mVisible) pane->HandleAction(8);
}

} // namespace

ControlKind tabPanelKind{"TabPanel", TabPanelConstructor, TabPanelDestructor, TabPanelCreatePane, {}};

int32_t TabPanelPage(const ui::RuntimeControl* c) {
  if (!classInChain(c->classDef, &tabPanelKind.definition) || !c->paneInstance) return 0;
  return static_cast<ui::TabPanel*>(c->paneInstance)->getValue() + 1;
}

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

int32_t VELT_CDECL tabPanelValueGetter(ObjectBase* o, int32_t) {
  velt::ui::TabPanel* pane = paneOfPanel(o);
  return pane ? pane->getValue() : tabPanel(o)->mValue;
}

/* With a pane, a page outside the pages changes nothing. */
void VELT_CDECL tabPanelValueSetter(ObjectBase* o, int32_t, int32_t page) {
  HeldObject hold(o);
  velt::ui::TabPanel* pane = paneOfPanel(o);
  if (!pane) tabPanel(o)->mValue = page;
  else pane->setValue(page);
}

#define VELT_TAB_PANEL_FONT_SETTER(Property, field, Value)                                         \
  void VELT_CDECL tabPanel##Property##Setter(ObjectBase* o, int32_t, Value value) {                \
    setControlFont<TabPanelControl, velt::ui::TabPanel>(o, velt::controls::field, intptr_t(value)); \
  }
VELT_TAB_PANEL_FONT_SETTER(TextFont, kTextFont, stringStorage*)
VELT_TAB_PANEL_FONT_SETTER(TextSize, kTextSize, int32_t)
VELT_TAB_PANEL_FONT_SETTER(Bold, kBold, int32_t)
VELT_TAB_PANEL_FONT_SETTER(Italic, kItalic, int32_t)
VELT_TAB_PANEL_FONT_SETTER(Underline, kUnderline, int32_t)

} // extern "C"
