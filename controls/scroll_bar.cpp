/* scroll_bar.cpp: the language's scroll bar and slider (one object, one native bar): its pane, its
** router and its members. Minimum, Value and Maximum are stored and, with a pane, set there too;
** their getters then read the pane (a value beyond the range reads clamped). Every change of the
** pane's value raises "ValueChanged" once, except while the pane is made or a change is told. */
#include "controls/callout.h"
#include "controls/simple_controls.h"
#include "objects/handler_call.h"

namespace velt::controls {

namespace {

enum ScrollerProperty : int32_t { kMinimum, kValue, kMaximum };

ObjectHook* gValueChanged[2];  // scroll bar, slider

ScrollBarControl* bar(ObjectBase* o) { return static_cast<ScrollBarControl*>(o); }
ui::Scroller* paneOfBar(ObjectBase* o) { return static_cast<ui::Scroller*>(paneOf(o)); }

void VELT_CDECL ScrollBarConstructor(ObjectBase* o, ObjectDefinition*) {
  ScrollBarControl* c = bar(o);
  c->mMaximum = 100;
  c->m_step = 1;
  c->m_pageStep = 20;
}

void VELT_CDECL ScrollBarDestructor(ObjectBase* o, ObjectDefinition*) {
  ScrollBarControl* c = bar(o);
  closePane(c);
  delete c->mRouter;
}

void VELT_CDECL ScrollBarCreatePane(ObjectBase* o) {
  ScrollBarControl* c = bar(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  if (!window || c->paneInstance) return;
  if (!c->mRouter) c->mRouter = new RuntimeScrollerRouter(c);
  CountedScope making(c->mRouter->mChanging);
  ui::ScrollerSettings settings{c->m_minimum, c->mValue, c->mMaximum, c->m_step, c->m_pageStep, c->m_liveScroll != 0};
  c->paneInstance = ui::newScroller(c->mRouter, window, c->mTabPanelIndex, c->m_rBounds, settings);
  if (!c->mVisible) c->paneInstance->HandleAction(8);
}

} // namespace

ControlKind scrollBarKind{"ScrollBar", ScrollBarConstructor, ScrollBarDestructor, ScrollBarCreatePane, {}};
ControlKind sliderKind{"Slider", ScrollBarConstructor, ScrollBarDestructor, ScrollBarCreatePane, {}};

void RuntimeScrollerRouter::ScrollerValueChanged(ui::Scroller*, int32_t, int32_t newValue) {
  ScrollBarControl* c = mOwner;
  c->mValue = newValue;
  if (mChanging) return;
  bool slider = classInChain(c->classDef, &sliderKind.definition);
  ObjectHook*& event = gValueChanged[slider];
  if (!event) event = controlEvent(slider ? "Slider" : "ScrollBar", "ValueChanged");
  HeldObject hold(c);
  CountedScope telling(mChanging);
  raiseEvent(c, event);
}

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

int32_t VELT_CDECL scrollerPropGetter(ObjectBase* o, int32_t which) {
  ScrollBarControl* c = bar(o);
  velt::ui::Scroller* pane = paneOfBar(o);
  switch (which) {
    case kMinimum: return pane ? pane->getMinimum() : c->m_minimum;
    case kValue: return pane ? pane->getValue() : c->mValue;
    default: return pane ? pane->getMaximum() : c->mMaximum;
  }
}

/* The value is stored after the pane has told its change: the stored value is the one set. */
void VELT_CDECL scrollerPropSetter(ObjectBase* o, int32_t which, int32_t value) {
  HeldObject hold(o);
  ScrollBarControl* c = bar(o);
  if (velt::ui::Scroller* pane = paneOfBar(o)) {
    if (which == kMinimum) pane->setMinimum(value);
    else if (which == kValue) pane->setValue(value);
    else pane->setMaximum(value);
  }
  if (which == kMinimum) c->m_minimum = value;
  else if (which == kValue) c->mValue = value;
  else c->mMaximum = value;
}

} // extern "C"
