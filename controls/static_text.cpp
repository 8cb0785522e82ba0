/* static_text.cpp: the language's static text: its pane and its members. Text and Caption are one
** field; every setter stores its value and, with a pane, copies it there (the pane redraws). */
#include "controls/simple_controls.h"
#include "library/strings/string_routines.h"

namespace velt::controls {

namespace {

StaticTextControl* label(ObjectBase* o) { return static_cast<StaticTextControl*>(o); }
ui::StaticText* paneOfLabel(ObjectBase* o) { return static_cast<ui::StaticText*>(paneOf(o)); }

void VELT_CDECL StaticTextConstructor(ObjectBase* o, ObjectDefinition*) { label(o)->controlFont.setDefault(); }

void VELT_CDECL StaticTextDestructor(ObjectBase* o, ObjectDefinition*) {
  StaticTextControl* c = label(o);
  closePane(c);
  RuntimeUnlockString(c->m_caption);
  c->controlFont.release();
}

void VELT_CDECL StaticTextCreatePane(ObjectBase* o) {
  StaticTextControl* c = label(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  if (!window || c->paneInstance) return;
  ui::StaticTextSettings settings{textOf(c->m_caption), c->m_alignment, c->mTextColor, c->mMultiLine != 0};
  c->paneInstance = ui::newStaticText(c->controlFont.getFont(), window, c->mTabPanelIndex, c->m_rBounds, settings);
  if (!c->mVisible) c->paneInstance->HandleAction(8);
}

} // namespace

ControlKind staticTextKind{"StaticText", StaticTextConstructor, StaticTextDestructor, StaticTextCreatePane, {}};

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

void VELT_CDECL staticCaptionSetter(ObjectBase* o, int32_t, stringStorage* value) {
  velt::replaceString(label(o)->m_caption, value);
  if (velt::ui::StaticText* pane = paneOfLabel(o)) pane->setTitle(textOf(value));
}

void VELT_CDECL staticTextAlignSetter(ObjectBase* o, int32_t, int32_t value) {
  label(o)->m_alignment = int16_t(value);
  if (velt::ui::StaticText* pane = paneOfLabel(o)) pane->setAlignment(int16_t(value));
}

void VELT_CDECL staticTextColorSetter(ObjectBase* o, int32_t, int32_t value) {
  label(o)->mTextColor = value;
  if (velt::ui::StaticText* pane = paneOfLabel(o)) pane->setTextColor(value);
}

/* The font setters: TextFont, TextSize, and the style attributes named by their field's offset. */
void VELT_CDECL staticTextFontSetter(ObjectBase* o, int32_t, stringStorage* value) {
  setControlFont<StaticTextControl, velt::ui::StaticText>(o, kTextFont, intptr_t(value));
}
void VELT_CDECL staticTextSizeSetter(ObjectBase* o, int32_t, int32_t value) {
  setControlFont<StaticTextControl, velt::ui::StaticText>(o, kTextSize, value);
}
void VELT_CDECL staticAttributeSetter(ObjectBase* o, int32_t offset, int32_t value) {
  constexpr int32_t kBoldOffset = 94;  // controlFont.fontBold (simple_controls.h checks it)
  FontField field = offset == kBoldOffset ? kBold : offset == kBoldOffset + 1 ? kItalic : kUnderline;
  setControlFont<StaticTextControl, velt::ui::StaticText>(o, field, value != 0);
}

} // extern "C"
