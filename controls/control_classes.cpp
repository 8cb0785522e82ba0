/* control_classes.cpp: CreateControlClasses: the built-in classes of the control layer, made from
** the class library with their life cycles, and each control's own implementation of the
** "CreatePane" event. A new control kind adds its ControlKind to kKinds. */
#include <iterator>

#include "controls/binding/binders.h"
#include "controls/buttons.h"
#include "controls/canvas.h"
#include "controls/edit_field.h"
#include "controls/list_box.h"
#include "controls/runtime_control.h"
#include "controls/simple_controls.h"
#include "controls/tab_panel.h"
#include "controls/timer.h"
#include "objects/classes/class_library.h"

namespace velt::controls {

namespace {

ControlKind* const kKinds[] = {&pushButtonKind, &checkBoxKind, &radioButtonKind, &checkBoxActionKind,
                               &radioButtonActionKind, &timerKind,
                               &editFieldKind, &listboxKind,
                               // static texts, scroll bars, sliders, group boxes, progress bars, canvases, shapes, menus
                               &staticTextKind, &scrollBarKind, &sliderKind, &groupBoxKind, &progressBarKind,
                               &canvasKind, &rectangleKind, &ovalKind, &roundRectangleKind, &lineKind,
                               &popupMenuKind, &contextualMenuKind, &tabPanelKind,
                               // bound parts and binders
                               &popupRowTagKind, &listSelectionProviderKind, &listColumnValueProviderKind,
                               &enablingBinderKind, &actionBinderKind, &stringBinderKind, &listBinderKind};

/* The built-in handler of "CreatePane": the class's pane factory, found like a program's handler. */
void addCreatePane(ObjectDefinition& cls, void(VELT_CDECL* createPane)(ObjectBase*)) {
  auto* handler = new ObjectHookInstance{};
  handler->name = "CreatePane";
  handler->toc = reinterpret_cast<CodeAddress>(createPane);
  handler->next = cls.hookInstances;
  cls.hookInstances = handler;
}

/* Controls that the window holding them stops using: a closed window's timers stop, its edit
** fields keep their text, its canvases' Graphics objects stop drawing, its controls drop their
** receivers. */
void partDetached(ObjectBase* part) {
  StopTimer(part);
  KeepEditText(part);
  DetachCanvasGraphics(part);
  for (ControlKind* kind : kKinds)
    if (kind->detach && classInChain(part->classDef, &kind->definition)) kind->detach(part);
}

} // namespace

void CreateControlClasses() {
  static bool created = false;
  if (created) return;
  created = true;
  for (ControlKind* kind : kKinds) {
    ObjectDefinition& cls = kind->definition;
    const classlib::Class* entry = classlib::find(kind->name);
    if (entry && entry->super != "none") cls.super = getIntrinsicClass(entry->super);
    DefineLibraryClass(&cls, kind->name);
    cls.constructor = kind->constructor;
    cls.destructor = kind->destructor;
    if (kind->createPane) addCreatePane(cls, kind->createPane);
  }
  ui::gWindowPartDetached = partDetached;
  ui::gTabPanelPage = TabPanelPage;
}

ObjectDefinition* controlClassNamed(const char* name) {
  for (ControlKind* kind : kKinds)
    if (std::string_view(kind->name) == name) return &kind->definition;
  return nullptr;
}

} // namespace velt::controls
