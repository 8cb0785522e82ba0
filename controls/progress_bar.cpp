/* progress_bar.cpp: the language's progress bar: its pane and its members. Value and Maximum are
** given to the pane first, then stored; the getters read the stored values, so a Maximum of
** 70000 reads 70000 (the pane's range holds the whole value too). */
#include "controls/simple_controls.h"

namespace velt::controls {

namespace {

ProgressBarControl* progress(ObjectBase* o) { return static_cast<ProgressBarControl*>(o); }
ui::ProgressBar* paneOfProgress(ObjectBase* o) { return static_cast<ui::ProgressBar*>(paneOf(o)); }

void VELT_CDECL ProgressBarConstructor(ObjectBase* o, ObjectDefinition*) { progress(o)->mMaximum = 100; }
void VELT_CDECL ProgressBarDestructor(ObjectBase* o, ObjectDefinition*) { closePane(progress(o)); }

void VELT_CDECL ProgressBarCreatePane(ObjectBase* o) {
  ProgressBarControl* c = progress(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  if (!window || c->paneInstance) return;
  c->paneInstance = ui::newProgressBar(window, c->mTabPanelIndex, c->m_rBounds, c->mMaximum, c->mValue);
  if (!c->mVisible) c->paneInstance->HandleAction(8);
}

} // namespace

ControlKind progressBarKind{"ProgressBar", ProgressBarConstructor, ProgressBarDestructor, ProgressBarCreatePane, {}};

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

int32_t VELT_CDECL progressValueGetter(ObjectBase* o, int32_t) { return progress(o)->mValue; }
int32_t VELT_CDECL progressMaximumGetter(ObjectBase* o, int32_t) { return progress(o)->mMaximum; }

void VELT_CDECL progressValueSetter(ObjectBase* o, int32_t, int32_t value) {
  if (velt::ui::ProgressBar* pane = paneOfProgress(o)) pane->setValue(value);
  progress(o)->mValue = value;
}

void VELT_CDECL progressMaximumSetter(ObjectBase* o, int32_t, int32_t value) {
  if (velt::ui::ProgressBar* pane = paneOfProgress(o)) pane->setMaximum(value);
  progress(o)->mMaximum = value;
}

} // extern "C"
