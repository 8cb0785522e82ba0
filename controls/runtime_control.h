/* runtime_control.h: the control layer: how the language's control objects (RuntimeControl, laid
** out in ui/runtime_view.h) own their panes, the font fields of controls with text, the built-in
** control classes and their registration, and the routines every control shares.
**
** A new kind of control plugs in with: its VELT_CLASS, properties and events in abi/classlib.def;
** an object layout that extends RuntimeControl (its size checked against the class library); a
** ControlKind listed in control_classes.cpp, whose createPane makes the pane with the router as
** the pane's delegate and stores it in paneInstance; a router that turns the pane's notifications
** into notifier calls and the control's events, holding the control while it calls out. */
#pragma once
#include <cstdint>

#include "objects/objects.h"
#include "ui/graphics.h"
#include "ui/runtime_view.h"

namespace velt::controls {

using ui::RuntimeControl;
using ui::SubPane;

/* The font of a control with text, as its properties set it. */
struct ObjFontStructure {
  stringStorage* fontName;
  int16_t fontSize;
  uint8_t fontBold, fontItalic, fontUnderline;

  /* The framework's font for the pane. */
  ui::FontStructure getFont() const;
  /* The standard control font ("System", 12) for a new control. */
  void setDefault();
  void release();
};

/* The font properties, in the order each class lists them. */
enum FontField : int32_t { kTextFont, kTextSize, kBold, kItalic, kUnderline };
/* A font property's value (TextFont: a string with one reference for the caller), and storing
** one (TextFont: a borrowed string). */
intptr_t fontFieldGetter(const ObjFontStructure& font, FontField field);
void fontFieldSetter(ObjFontStructure& font, FontField field, intptr_t value);

/* Stores a font property of a control whose font is `controlFont`; with a pane, the pane (of
** class Pane, with setFont) takes the whole font at once. */
template <class Control, class Pane>
void setControlFont(ObjectBase* o, FontField field, intptr_t value) {
  auto* c = static_cast<Control*>(o);
  fontFieldSetter(c->controlFont, field, value);
  if (c->paneInstance) static_cast<Pane*>(c->paneInstance)->setFont(c->controlFont.getFont());
}

/* The ten font routines of a control class: prefix + "TextFont" … "Underline" + "Getter" or
** "Setter" (pushButtonTextSizeSetter), for objects of class Control whose panes are Panes. */
#define VELT_FONT_ROUTINE_PAIR(prefix, Property, field, Control, Pane, Value)                        \
  Value VELT_CDECL prefix##Property##Getter(ObjectBase* o, int32_t) {                                   \
    return (Value)velt::controls::fontFieldGetter(static_cast<Control*>(o)->controlFont,                \
                                                  velt::controls::field);                               \
  }                                                                                                     \
  void VELT_CDECL prefix##Property##Setter(ObjectBase* o, int32_t, Value value) {                       \
    velt::controls::setControlFont<Control, Pane>(o, velt::controls::field, intptr_t(value));           \
  }
#define VELT_FONT_ROUTINES(prefix, Control, Pane)                                    \
  VELT_FONT_ROUTINE_PAIR(prefix, TextFont, kTextFont, Control, Pane, stringStorage*) \
  VELT_FONT_ROUTINE_PAIR(prefix, TextSize, kTextSize, Control, Pane, int32_t)        \
  VELT_FONT_ROUTINE_PAIR(prefix, Bold, kBold, Control, Pane, int32_t)                \
  VELT_FONT_ROUTINE_PAIR(prefix, Italic, kItalic, Control, Pane, int32_t)            \
  VELT_FONT_ROUTINE_PAIR(prefix, Underline, kUnderline, Control, Pane, int32_t)

/* A built-in control class: its name in abi/classlib.def, the life cycle of its objects, how
** it makes its pane (null: it makes none), and what it drops when its window closes (null:
** nothing): the receivers it would tell, which may hold it in turn (a binder holds its source). */
struct ControlKind {
  const char* name;
  ObjectLifecycle constructor, destructor;
  void(VELT_CDECL* createPane)(ObjectBase* control);
  ObjectDefinition definition;
  void (*detach)(ObjectBase* control) = nullptr;
};

/* Registers every built-in control class (after the window classes), once. */
void CreateControlClasses();
/* Gives plug-in controls their panes and redrawing (custom_control.cpp); before plug-ins load. */
void InstallCustomControls();
/* The registered class of a control kind. */
ObjectDefinition* controlClassNamed(const char* name);

/* The control's pane, or null (before CreatePane, without pane, after its window closed). */
inline SubPane* paneOf(ObjectBase* control) { return static_cast<RuntimeControl*>(control)->paneInstance; }
/* The control's caption or text as the pane takes it. */
std::string textOf(stringStorage* s);
/* Moves the control's rectangle and pane by (dx, dy) without repainting, within the 16-bit range. */
void MoveControlBy(RuntimeControl* c, int32_t dx, int32_t dy);
/* Closes the control's pane now (its destructor does it before dropping the router). */
void closePane(RuntimeControl* c);

/* The event of that name of a control class (for raising it). */
ObjectHook* controlEvent(const char* cls, const char* name);

} // namespace velt::controls
