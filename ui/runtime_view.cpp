/* runtime_view.cpp: runtime windows (runtime_view.h): building a window object and its controls
** from a stored description, the control map and templates, the framework window that raises the
** window's language events, closing, and the window routines compiled code calls.
** Invariants: the implicit window variable holds the window's one creation reference and is
** cleared when the native window goes; the framework window holds one reference to its view. */
#include "ui/runtime_view.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "library/strings/string_routines.h"
#include "library/strings/upper_map.h"
#include "library/strings/string_storage.h"
#include "objects/accessors.h"
#include "objects/classes/class_library.h"
#include "objects/globals/globals.h"
#include "objects/handler_call.h"
#include "platform/msgbox.h"
#include "ui/graphics.h"
#include "ui/menus.h"
#include "ui/pictures.h"
#include "ui/runtime_graphics.h"
#include "ui/ui_hooks.h"
#include "ui/window_description.h"

using velt::string;

// CreateWindowClasses fills in both definitions, with Applet and Dialog under windowClass and
// RectControl under controlClass. Class chain tests such as isControl compare against them, so
// they mean nothing before that call.
ObjectDefinition velt::ui::windowClass;
ObjectDefinition velt::ui::controlClass;

namespace velt::ui {

// Called for each object of a closing window while its links to the window and pane are still set.
// May be null.
void (*gWindowPartDetached)(ObjectBase* part);
// Answers the page a tab panel shows. EnforceAllRunViewTabPanels passes over a control that
// answers 0.
int32_t (*gTabPanelPage)(const RuntimeControl* c);
// The block that must hold window descriptions: RuntimeCreateWindow refuses a template pointer
// outside these bounds.
const uint8_t* gProgramData;
uint32_t gProgramDataSize;
// RuntimeShowModal calls this over and over while its window is visible; with no pump set it
// returns right after showing the window.
void (*gModalEventPump)();
void (*gRefuseProgram)(const std::string& text);

namespace {

ObjectDefinition appletClass, dialogClass, rectControlClass;

/* One property pair of a control's description, kept so clones can be built later. */
struct InitProperty {
  std::string name, value;
};

} // namespace

// A control's template: its class and described properties, in order, which
// RuntimeCloneControlReference applies again to a new object. The view links one per control name,
// newest first, and ViewDestructor frees them.
struct InitControl {
  InitControl* next;
  std::string controlName;
  int32_t controlIndex;
  ObjectDefinition* classDef;
  std::vector<InitProperty> properties;
};

namespace {

/* Controls by name, case-insensitive, in insertion order; re-adding a key replaces in place. */
struct ControlMap {
  // Position matters as well as key: binding records address controls by their ordinal here, and
  // windowControl counts along it. Each entry owns one reference to its object.
  std::vector<std::pair<std::string, RuntimeControl*>> entries;
  RuntimeControl* find(std::string_view key) const {
    for (auto& [k, c] : entries)
      if (velt::namesEqual(k, key)) return c;
    return nullptr;
  }
  // Takes over the caller's reference. A control already under the key is released and the new one
  // takes its position, so later ordinals do not shift.
  void add(const std::string& key, RuntimeControl* c) {
    for (auto& [k, old] : entries)
      if (velt::namesEqual(k, key)) {
        RuntimeUnlockObject(old);
        old = c;
        return;
      }
    entries.emplace_back(key, c);
  }
};

ControlMap* controlsOf(RuntimeView* v) { return static_cast<ControlMap*>(v->mControls); }

/* The window events, in declaration order. */
enum WindowEvent {
  // CreateWindowClasses pairs these with kWindowEventNames by position, so a new event goes at the
  // same place in both lists, before kWindowEventCount.
  kOpen, kClose, kCancelClose, kKeyDown, kMouseMove, kMouseEnter, kMouseExit, kPaint, kMouseDown, kMouseDrag,
  kMouseUp, kEnableMenuItems, kResized, kMoved, kDropObject, kActivate, kDeactivate, kWindowEventCount
};
const char* const kWindowEventNames[] = {"Open",      "Close",     "CancelClose", "KeyDown",  "MouseMove",
                                         "MouseEnter", "MouseExit", "Paint",       "MouseDown", "MouseDrag",
                                         "MouseUp",   "EnableMenuItems", "Resized", "Moved",   "DropObject",
                                         "Activate",  "Deactivate"};
ObjectHook* gWindowEvents[kWindowEventCount];
ObjectHook *gCreatePane, *gControlOpen, *gControlClose;

// A window's map can also hold objects of other classes, cast to RuntimeControl* by newControl.
// Control fields such as paneInstance may be touched only after this test.
bool isControl(const ObjectBase* o) { return o && classInChain(o->classDef, &controlClass); }

/* The native handle of a "MouseCursor" object; null for nil or any other object. */
HCURSOR nativeCursor(ObjectBase* cursor) {
  return objectIsa(cursor, &mouseCursorClass) ? HCURSOR(static_cast<MouseCursorObject*>(cursor)->cursor) : nullptr;
}

/* The application object's cursor, shown over every window while it is set. */
HCURSOR applicationCursor() {
  return gApplicationObject ? nativeCursor(static_cast<ApplicationObject*>(gApplicationObject)->mCursor) : nullptr;
}

// Copies by stored length, so embedded NULs survive; a null string gives an empty one.
std::string text(stringStorage* s) { return s ? std::string(stringText(s), size_t(s->actualLength)) : std::string(); }

void setString(stringStorage*& field, const std::string& value) {
  RuntimeUnlockString(field);
  field = string(value.c_str()).ExtractStringStorage();
}

/* Outside the multiple-document frame, the first document window (or document dialog) carries the
** menu bar. */
HMENU menuBarFor(int32_t kind) {
  // A native menu can belong to only one window, so gMenuWindow must be null here. The window's
  // constructor sets it and the destructor clears it, which lets the next document window created
  // take the bar.
  bool carries = !Win32UsingMDI() && !gMenuWindow && (kind == documentWindow || kind == documentDialog);
  return carries ? MenuBarHandle() : nullptr;
}

} // namespace

// The framework side of a runtime window: it turns the framework's callbacks into language events
// on m_form. View and window point at each other, but only the window's pointer is counted; the
// view's m_wnd is plain and is cleared by the destructor here.
class RuntimeViewWindow : public Window {
public:
  RuntimeViewWindow(RuntimeView* view, int32_t kind)
      : Window(text(view->m_title).c_str(), view->m_rBounds, kind, view->m_bCloseBox, view->m_bGrowIcon,
               view->m_bZoomIcon, menuBarFor(kind)),
        m_form(view) {
    // This reference keeps the view alive for as long as the window can raise events on it; the
    // destructor gives it back.
    RuntimeLockObject(view);
    view->m_wnd = this;
    mCursor = nativeCursor(view->mCursor);
    m_nextRuntime = gRuntimeViewWindowList;
    gRuntimeViewWindowList = this;
    if (mWnd && GetMenu(mWnd)) gMenuWindow = this;
  }
  ~RuntimeViewWindow() override {
    for (RuntimeViewWindow** w = &gRuntimeViewWindowList; *w; w = &(*w)->m_nextRuntime)
      if (*w == this) {
        *w = m_nextRuntime;
        break;
      }
    // The back pointer goes before any reference is released: a last release runs ViewDestructor,
    // which would call Close again on a window it still found in m_wnd.
    m_form->m_wnd = nullptr;
    if (gMenuWindow == this) {
      if (mWnd) SetMenu(mWnd, nullptr);  // the bar outlives the window
      gMenuWindow = nullptr;
    }
    if (mCloseObjectPatch && *mCloseObjectPatch) {
      // The variable is emptied before the release, so code that runs as the view is destroyed
      // reads nil there and not the dying object.
      ObjectBase* held = *mCloseObjectPatch;
      *mCloseObjectPatch = nullptr;
      RuntimeUnlockObject(held);
    }
    RuntimeUnlockObject(m_form);
  }

  void Redraw(Graphics* g) override {
    if (auto* backdrop = static_cast<PictureObject*>(m_form->mBackdrop); backdrop && backdrop->image) {
      // The backdrop is drawn from the window's corner at its own size, not stretched to the
      // window, and before Paint so that the program draws over it.
      RECT r{0, 0, backdrop->image->width(), backdrop->image->height()};
      backdrop->image->DrawPiece(g->SelectGraphics(), r, r, false);
    }
    ObjectBase* graphics = NewGraphicsObject(g);
    raiseEvent(m_form, gWindowEvents[kPaint], graphics);
    // The program may have kept a reference to the object, and g is valid only during this call.
    // Detaching first makes such a kept object draw nothing afterwards.
    DetachGraphicsObject(graphics);
    RuntimeUnlockObject(graphics);
  }
  bool HandleClick(int32_t x, int32_t y, int32_t) override {
    // Only a MouseDown handler that answers true captures the mouse; the click counts as handled
    // either way.
    if (raiseBooleanEvent(m_form, gWindowEvents[kMouseDown], x, y)) CaptureMouse(this);
    return true;
  }
  /* A right-button click: the same event, with the contextual-click flag set while it runs. */
  bool HandleCMMClick(int32_t x, int32_t y, int32_t m) override {
    gCMMClick = true;
    bool handled = HandleClick(x, y, m);
    gCMMClick = false;
    return handled;
  }
  void HandleMouseDrag(int32_t x, int32_t y) override { raiseEvent(m_form, gWindowEvents[kMouseDrag], x, y); }
  void HandleMouseUp(int32_t x, int32_t y) override { raiseEvent(m_form, gWindowEvents[kMouseUp], x, y); }
  void HandleMouseMove(int32_t x, int32_t y) override {
    ContainerPane::HandleMouseMove(x, y);
    raiseEvent(m_form, gWindowEvents[kMouseMove], x, y);
  }
  bool HandleKeyPress(int32_t charCode, int32_t, int32_t) override {
    // KeyDown receives a one-character string, so code 65 arrives as "A". Only the low byte of the
    // code is kept.
    char key[2] = {char(charCode), 0};
    stringStorage* s = string(key).ExtractStringStorage();
    bool handled = raiseBooleanEvent(m_form, gWindowEvents[kKeyDown], s);
    RuntimeUnlockString(s);
    return handled;
  }
  void Activate() override {
    raiseEvent(m_form, gWindowEvents[kActivate]);
    if (mWnd) Window::Activate();
  }
  void Deactivate() override {
    Window::Deactivate();
    raiseEvent(m_form, gWindowEvents[kDeactivate]);
  }
  void Moved() override {
    m_form->m_rBounds = rDesiredPosition;
    raiseEvent(m_form, gWindowEvents[kMoved]);
  }
  /* Controls locked to the right or bottom edge follow it; locked to both sides they stretch. */
  void Resized() override {
    // The change is measured against the bounds of the previous call, which are renewed just
    // below, so successive resizes add up without counting one twice.
    int32_t dW = rDesiredPosition.width() - m_form->m_rOldBounds.width();
    int32_t dH = rDesiredPosition.height() - m_form->m_rOldBounds.height();
    m_form->m_rBounds = m_form->m_rOldBounds = rDesiredPosition;
    for (auto& [key, c] : controlsOf(m_form)->entries) {
      if (!isControl(c) || !(c->m_bLockRight || c->m_bLockBottom)) continue;
      Rect& r = c->m_rBounds;
      // With the window 40 wider, a control from left 200 to right 280 gets right 320. Without a
      // left lock its left becomes 240 and it moves at the same width; with one it stays at 200
      // and the control grows to 120.
      if (c->m_bLockRight) {
        r.right = int16_t(r.right + dW);
        if (!c->m_bLockLeft) r.left = int16_t(r.left + dW);
      }
      if (c->m_bLockBottom) {
        r.bottom = int16_t(r.bottom + dH);
        if (!c->m_bLockTop) r.top = int16_t(r.top + dH);
      }
      // The bounds are updated even without a pane, so a control's stored rectangle keeps
      // following the window.
      if (c->paneInstance) c->paneInstance->MovePane(r, true);
    }
    raiseEvent(m_form, gWindowEvents[kResized]);
  }
  void CloseBoxClicked() override { RequestClose(); }

  /* Closes unless the window's CancelClose answers true. */
  void RequestClose() {
    if (raiseBooleanEvent(m_form, gWindowEvents[kCancelClose])) return;
    Close();
  }
  // Closes without asking CancelClose. The order matters: controls get their Close event, then the
  // window, while all are still attached; next the cached Graphics and the controls are cut loose;
  // the native side goes last. The extra reference keeps the view usable after this window, which
  // holds its own, is deleted.
  void Close() override {
    RuntimeView* view = m_form;
    RuntimeLockObject(view);
    for (auto& [key, c] : controlsOf(view)->entries) {
      if (!isControl(c)) continue;
      // The focus is taken away before the control's Close event, so focus handlers run while the
      // control still has its pane and window.
      if (c->paneInstance && PaneContains(c->paneInstance, GetFocusPane())) SetFocusPane(nullptr);
      raiseEvent(c, gControlClose);
    }
    raiseEvent(view, gWindowEvents[kClose]);
    if (view->mGraphics) {  // it draws into this window: it goes with it
      DetachGraphicsObject(view->mGraphics);
      RuntimeUnlockObject(view->mGraphics);
      view->mGraphics = nullptr;
    }
    /* What the program still holds of them no longer reaches this window. */
    for (auto& [key, c] : controlsOf(view)->entries) {
      if (gWindowPartDetached) gWindowPartDetached(c);
      // With paneInstance cleared, ControlDestructor leaves the pane alone if the release below
      // frees the control.
      if (isControl(c)) c->paneInstance = nullptr, c->m_form = nullptr, c->m_view = nullptr;
      c->mContainer = nullptr;
      RuntimeUnlockObject(c);
    }
    // The references were given up in the loop above; entries left here would be released a second
    // time by ViewDestructor.
    controlsOf(view)->entries.clear();
    // No member may be used after this call, which is why the view is held in a local.
    ContainerPane::Close();  // deletes this window
    RuntimeUnlockObject(view);
  }

  RuntimeView* m_form;
  RuntimeViewWindow* m_nextRuntime = nullptr;
  // Address of the implicit window variable that holds the creation reference, or null when the
  // window was made without one. The destructor empties it.
  ObjectBase** mCloseObjectPatch = nullptr;
  static RuntimeViewWindow* gRuntimeViewWindowList;
};

RuntimeViewWindow* RuntimeViewWindow::gRuntimeViewWindowList;

// Answers null for a null window and for framework windows that do not belong to a runtime view.
RuntimeView* ViewOfWindow(Window* w) {
  auto* runtime = dynamic_cast<RuntimeViewWindow*>(w);
  return runtime ? runtime->m_form : nullptr;
}

Window* WindowOfView(RuntimeView* v) { return v ? v->m_wnd : nullptr; }

ObjectBase* MenuWindowView() { return ViewOfWindow(Win32GetMenuWindow()); }

void raiseWindowEnableMenuItems(ObjectBase* view) { raiseEvent(view, gWindowEvents[kEnableMenuItems]); }

// Asks each window in turn and stops at the first CancelClose that answers true. It closes
// nothing, so windows that had already agreed stay open when a later one refuses.
bool AskWindowsToClose() {
  for (RuntimeViewWindow* w = RuntimeViewWindow::gRuntimeViewWindowList; w; w = w->m_nextRuntime)
    if (raiseBooleanEvent(w->m_form, gWindowEvents[kCancelClose])) return false;
  return true;
}

// The delegate is made by createPane and frees itself here. Clearing paneInstance lets routines
// that test it skip a control whose pane has gone.
void RuntimePaneDelegate::PaneClosing(Pane*) {
  if (mCtl->paneInstance) mCtl->paneInstance->mDelegate = nullptr;
  mCtl->paneInstance = nullptr;
  delete this;
}

// Limits a pane to its enclosing canvas by intersecting the rectangles: a pane from 50 to 150
// across, in a canvas from 0 to 100, is clipped to 50 to 100. Controls without a parent pane keep
// r unchanged.
void RuntimePaneDelegate::PaneClipToBounds(Pane*, Rect& r) {
  if (!mCtl->mParent || !mCtl->mParent->paneInstance) return;
  const Rect& c = mCtl->mParent->paneInstance->m_rBounds;
  r = Rect{std::max(r.top, c.top), std::max(r.left, c.left), std::min(r.bottom, c.bottom), std::min(r.right, c.right)};
}

ContainerPane* ControlWindowPane(const RuntimeControl* c) { return c->m_form; }

bool AnyRuntimeWindow() { return RuntimeViewWindow::gRuntimeViewWindowList != nullptr; }

// Takes the list head afresh each round, because Close deletes the window and its destructor
// unlinks it; following m_nextRuntime would read freed memory. CancelClose is not asked.
void FireCloseEvents() {
  while (RuntimeViewWindow* w = RuntimeViewWindow::gRuntimeViewWindowList) w->Close();
}

namespace {

void VELT_CDECL ViewConstructor(ObjectBase* o, ObjectDefinition*) {
  auto* v = static_cast<RuntimeView*>(o);
  v->m_bVisible = v->m_bCloseBox = 1;
  // Rect lists top, left, bottom, right, so the default window is 300 wide and 200 high.
  v->m_rBounds = Rect{0, 0, 200, 300};
  v->mControls = new ControlMap;
}

void VELT_CDECL ViewDestructor(ObjectBase* o, ObjectDefinition*) {
  auto* v = static_cast<RuntimeView*>(o);
  if (v->m_wnd) v->m_wnd->Close();
  // After a Close the map is already empty, so the loop has work only for objects that no window's
  // closing released. The map itself is freed when this function ends.
  std::unique_ptr<ControlMap> map(controlsOf(v));
  for (auto& [key, c] : map->entries) RuntimeUnlockObject(c);
  for (InitControl* t = v->mControlTemplates; t;) {
    InitControl* next = t->next;
    delete t;
    t = next;
  }
  for (stringStorage* s : {v->m_title, v->mBalloonHelp, v->mFloaterProcess}) RuntimeUnlockString(s);
  for (ObjectBase* ob : {v->mGraphics, v->mBackdrop, v->mCursor}) RuntimeUnlockObject(ob);
}

void VELT_CDECL ControlConstructor(ObjectBase* o, ObjectDefinition*) {
  auto* c = static_cast<RuntimeControl*>(o);
  c->mIndex = kNoControlIndex;
  c->mVisible = c->mEnabled = 1;
}

void VELT_CDECL ControlDestructor(ObjectBase* o, ObjectDefinition*) {
  auto* c = static_cast<RuntimeControl*>(o);
  // A control let go by its window's Close has no pane left here; one released earlier, as when
  // ControlMap::add replaces it, closes its own.
  if (c->paneInstance) c->paneInstance->Close();
  for (stringStorage* s : {c->m_name, c->mBalloonHelp, c->mDisabledBalloonHelp}) RuntimeUnlockString(s);
  RuntimeUnlockObject(c->mCursor);
}

/* The property of that name up the class chain (own class first), or null. */
InstanceVariable* findProperty(ObjectDefinition* cls, const std::string& name) {
  for (ObjectDefinition* c = cls; c; c = c->super)
    for (InstanceVariable* v = c->instance; v; v = v->next)
      if (velt::namesEqual(velt::textOf(v->fieldName), name)) return v;
  return nullptr;
}

/* Applies a described value through the property's setter, converted by its type; object
** properties hold the number of a project object. Unknown names and read-only ones are ignored. */
void applyProperty(ObjectBase* o, const std::string& name, const std::string& value) {
  InstanceVariable* v = findProperty(o->classDef, name);
  if (!v || !v->setter || !v->varType) return;
  string textValue;
  textValue.ConstructFromBuffer(value.data(), int32_t(value.size()));  // NULs included (page titles)
  // The value is a decimal number that selects the project object. The reference obtained for it
  // is dropped after the call, so a setter that keeps the object must take its own, as
  // windowBackdropSetter does.
  if (v->varType->nTypeType == kClassType) {
    PropertyValue number = 0;
    IntFromString(textValue, &number);
    ObjectBase* object = RuntimeProjectObject(int32_t(number));
    v->setter(o, v->param, int32_t(intptr_t(object)));
    RuntimeUnlockObject(object);
    return;
  }
  auto* type = static_cast<PropertyType*>(v->varType);
  PropertyValue converted = 0;
  // A value its type cannot convert leaves the property as the constructor set it.
  if (!type->prop_fromstring || !type->prop_fromstring(textValue, &converted)) return;
  v->setter(o, v->param, int32_t(converted));
  // The setter has taken what it needs by now, so the reference made by the conversion is given
  // back.
  if (type->prop_unlock) type->prop_unlock(converted);
}

// Builds the map key: "Item" without an index stays "Item", and element 2 of an array becomes
// "Item$2". Code that adds or looks up array elements must go through this form.
std::string controlKey(const std::string& name, int32_t index) {
  return index == kNoControlIndex ? name : name + "$" + std::to_string(index);
}

/* Pane, hidden and disabled states and the delegate, once a control's properties are set. */
void createPane(RuntimeControl* c) {
  // The class's CreatePane handler is what fills paneInstance; a control it leaves without a pane
  // needs nothing more. The lines below read fields such as mVisible and mTabPanelIndex, so the
  // properties must be applied before this runs.
  raiseEvent(c, gCreatePane);
  if (!c->paneInstance) return;
  c->paneInstance->mTabPanelIndex = c->mTabPanelIndex;
  if (!c->mVisible) c->paneInstance->HandleAction(8);
  if (!c->mEnabled) c->paneInstance->HandleAction(6);
  c->paneInstance->setBalloonHelp(text(c->mBalloonHelp));
  c->paneInstance->setDisabledBalloonHelp(text(c->mDisabledBalloonHelp));
  c->paneInstance->addDelegate(new RuntimePaneDelegate(c));
}

} // namespace

// A snapshot of the window's controls with one reference each, for loops that run program code: a
// handler may close the window and empty the map, which would break an iteration over it. The
// objects stay alive, but their pane and view pointers can turn null meanwhile. Hand the result to
// ReleaseControls.
std::vector<RuntimeControl*> HoldControls(RuntimeView* v) {
  std::vector<RuntimeControl*> held;
  if (!v->mControls) return held;
  for (auto& [key, c] : controlsOf(v)->entries)
    if (isControl(c)) held.push_back(static_cast<RuntimeControl*>(RuntimeLockObject(c)));
  return held;
}

void ReleaseControls(const std::vector<RuntimeControl*>& held) {
  for (RuntimeControl* c : held) RuntimeUnlockObject(c);
}

namespace {

/* The enclosing canvas: the last control of the map that is a Canvas and encloses c. */
void findEnclosingCanvas(RuntimeView* v, RuntimeControl* c) {
  ObjectDefinition* canvas = findClassByName("Canvas");
  if (!canvas) return;
  // The loop does not stop at a match, so with nested canvases described from the outside in, the
  // innermost wins. While a window is being built, only canvases described before c are in the map
  // yet.
  for (auto& [key, other] : controlsOf(v)->entries)
    if (other != c && isControl(other) && classInChain(other->classDef, canvas) && InRect(c->m_rBounds, other->m_rBounds))
      c->mParent = other;
}

// The result carries its creation reference, which ControlMap::add then takes over. An object that
// is not a control only has its container set; dynamic marks clones made while the program runs.
RuntimeControl* newControl(RuntimeView* v, ObjectDefinition* cls, bool dynamic) {
  ObjectBase* o = CreateInstance(cls);
  o->mContainer = v;
  if (!isControl(o)) return static_cast<RuntimeControl*>(o);
  auto* c = static_cast<RuntimeControl*>(o);
  c->m_bRuntime = 1;
  c->m_bDynamic = dynamic;
  c->m_form = v->m_wnd;
  c->m_view = v;
  return c;
}

/* The object a binding connects: the control itself, or the part its getBoundPart answers for a
** part name (nil when it answers none or has no bound parts); one reference for the caller. */
ObjectBase* boundObject(ObjectBase* control, const std::string& part) {
  if (part.empty()) return RuntimeLockObject(control);
  CodeAddress code = interfaceMethodProc(control, getIntrinsicClass("bindingPartInterface"), "getBoundPart");
  if (!code) return nullptr;
  stringStorage* name = string(part.c_str()).ExtractStringStorage();
  auto* found = reinterpret_cast<ObjectBase*>(callHandler(code, control, name));
  RuntimeUnlockString(name);
  return found;
}

/* Each binding record connects the controls at its ordinals of the map (or their parts) through
** a new object of its binder class; a record whose objects cannot all be had is skipped. */
void bindControls(RuntimeView* v, const std::vector<velt::DescribedBinding>& bindings) {
  ObjectDefinition* bindingInterface = getIntrinsicClass("bindingInterface");
  for (const velt::DescribedBinding& b : bindings) {
    std::vector<RuntimeControl*> controls = HoldControls(v);  // a binder's code may close the window
    auto& entries = controlsOf(v)->entries;
    auto end = [&](int32_t ordinal, const std::string& part) {
      // A negative ordinal turns into a huge size_t and fails the test like one past the end. If
      // an earlier binder closed the window, the map is empty and the remaining records are
      // skipped the same way.
      return size_t(ordinal) < entries.size() ? boundObject(entries[size_t(ordinal)].second, part) : nullptr;
    };
    ObjectBase* source = end(b.source, b.sourceSubPart);
    ObjectBase* target = end(b.target, b.targetSubPart);
    if (source && target) {
      ObjectBase* binder = CreateInstance(gClassDefinitions[b.bindingClass]);
      if (CodeAddress bind = interfaceMethodProc(binder, bindingInterface, "bind"))
        callHandler(bind, binder, source, target);
      RuntimeUnlockObject(binder);
    }
    RuntimeUnlockObject(source);
    RuntimeUnlockObject(target);
    ReleaseControls(controls);
  }
}

// This returns if the handler does, so callers must still give up and answer null.
void refuseDescription(const std::string& why) {
  std::string message = "The application cannot start: its window description is damaged (" + why + ").";
  if (gRefuseProgram) gRefuseProgram(message);
}

} // namespace

/* A control that loses the focus by hiding runs its handlers: each pane is looked at again. The
** panel's native window goes under its siblings (made after it, they were put under it), so the
** controls of its pages show over it and take their own clicks. */
void TabPanelEnforceTabs(RuntimeControl* panel, int32_t page) {
  if (!panel->paneInstance || !panel->m_view) return;
  if (HWND wnd = panel->paneInstance->mWnd)
    SetWindowPos(wnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  std::vector<RuntimeControl*> controls = HoldControls(panel->m_view);
  for (RuntimeControl* c : controls) {
    // Showing or hiding a pane runs handlers that may close the window, so the panel's own pane is
    // checked again on each round too.
    if (c == panel || !panel->paneInstance || !c->paneInstance) continue;
    // A control belongs to the panel by position: its pane must lie within the panel's. With page
    // 2 showing, those with mTabPanelIndex 2 appear, the others inside are hidden, and controls
    // outside are left as they are.
    if (InRect(c->paneInstance->m_rBounds, panel->paneInstance->m_rBounds))
      c->paneInstance->SetTabPanelVisible(c->mTabPanelIndex == page);
  }
  ReleaseControls(controls);
}

void EnforceAllRunViewTabPanels(RuntimeView* v) {
  if (!gTabPanelPage) return;
  std::vector<RuntimeControl*> controls = HoldControls(v);
  for (RuntimeControl* c : controls)
    if (int32_t page = gTabPanelPage(c)) TabPanelEnforceTabs(c, page);
  ReleaseControls(controls);
}

void CreateWindowClasses() {
  static bool created = false;
  if (created) return;
  created = true;
  DefineLibraryClass(&controlClass, "Control");
  controlClass.constructor = ControlConstructor;
  controlClass.destructor = ControlDestructor;
  DefineLibraryClass(&rectControlClass, "RectControl");
  rectControlClass.super = &controlClass;
  DefineLibraryClass(&windowClass, "Window");
  windowClass.constructor = ViewConstructor;
  windowClass.destructor = ViewDestructor;
  for (auto [cls, name] : {std::pair{&appletClass, "Applet"}, std::pair{&dialogClass, "Dialog"}}) {
    DefineLibraryClass(cls, name);
    cls->super = &windowClass;
  }
  // Events are looked up by name once, after the class is defined, and raised through these hooks
  // from then on. This must therefore run before the first window is created.
  for (int i = 0; i < kWindowEventCount; ++i) gWindowEvents[i] = findEvent(&windowClass, kWindowEventNames[i]);
  gCreatePane = findEvent(&controlClass, "CreatePane");
  gControlOpen = findEvent(&controlClass, "Open");
  gControlClose = findEvent(&controlClass, "Close");
  CreateGraphicsClass();
  gApplicationCursor = applicationCursor;
  gApplicationCursorChanged = RefreshCursorAtMouse;
  gModifiersHandler = [](int32_t modifiers) { gLastModifiers = modifiers; };
  gFrameCloseHandler = [] {
    if (TestApplicationQuit() && gSignalShutdown) gSignalShutdown();
  };
}

/* The window kind and the placement used when Placement is 0, by Frame. */
static void frameKind(int32_t frame, int32_t& kind, int32_t& placement) {
  // Each row is a kind and its default placement. Frame 1 with placement 0 gives movableModal
  // placed by 2, while a placement of 3 would be kept; a frame outside 0 to 7 uses row 0.
  static const int32_t kinds[8][2] = {{documentDialog, 4}, {movableModal, 2}, {modalWindow, 2}, {floatingWindow, 0},
                                      {plainBox, 2},       {shadowBox, 2},    {roundedWindow, 4}, {globalFloatingWindow, 0}};
  int32_t f = frame >= 0 && frame < 8 ? frame : 0;
  kind = kinds[f][0];
  if (placement == 0) placement = kinds[f][1];
}

} // namespace velt::ui

using namespace velt::ui;
using velt::kNoControlIndex;
using velt::raiseEvent;

extern "C" {

// Builds a window from its stored description. Everything is checked before the first object is
// made, so a refusal leaves nothing to undo. The creation reference goes into *patchAddr; the
// returned pointer carries no additional one.
RuntimeView* VELT_CDECL RuntimeCreateWindow(const uint8_t* tmpl, ObjectBase** patchAddr) {
  velt::WindowDescription d;
  std::string why;
  // The reader's size limit below is what remains of the block after tmpl, and it is right only
  // for a pointer inside: at offset 200 of 1000 bytes it may read 800.
  if (tmpl < gProgramData || tmpl >= gProgramData + gProgramDataSize) {
    refuseDescription("it lies outside the data block");
    return nullptr;
  }
  if (!velt::readWindowDescription(tmpl, uint32_t(gProgramData + gProgramDataSize - tmpl), gClassCount, d, why)) {
    refuseDescription(why);
    return nullptr;
  }
  ObjectDefinition* cls = gClassDefinitions[d.classIndex];
  if (!classInChain(cls, &windowClass)) {
    refuseDescription("the class it describes is not a window");
    return nullptr;
  }
  for (const velt::DescribedControl& c : d.controls)
    if (!gClassDefinitions[c.classIndex]) {
      refuseDescription("a control's class is not provided by this runtime");
      return nullptr;
    }
  auto* v = static_cast<RuntimeView*>(CreateInstance(cls));
  // Set before any property or event code runs, so handlers that read the implicit variable find
  // this window in it.
  if (patchAddr) *patchAddr = v;
  // There is no framework window yet, so setters such as windowTitleSetter just store their
  // values; the RuntimeViewWindow constructor reads them below.
  for (const velt::DescribedProperty& p : d.properties) applyProperty(v, p.name, p.value);
  int32_t kind = 0;
  frameKind(v->m_nFrame, kind, v->m_placement);
  WindowPlacement(v->m_rBounds, v->m_placement, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // The first Resized measures its change from these bounds, so they must be the placed ones.
  v->m_rOldBounds = v->m_rBounds;
  auto* w = new RuntimeViewWindow(v, kind);
  w->mCloseObjectPatch = patchAddr;
  if (!v->m_bVisible) w->m_bVisible = false;
  std::vector<RuntimeControl*> controls;
  for (const velt::DescribedControl& dc : d.controls) {
    RuntimeControl* c = newControl(v, gClassDefinitions[dc.classIndex], false);
    auto* t = new InitControl{nullptr, {}, kNoControlIndex, c->classDef, {}};
    for (const velt::DescribedProperty& p : dc.properties) {
      PropertyValue index = 0;
      // A missing or unreadable Index leaves kNoControlIndex, which makes the control a single one
      // and not an array element.
      if (velt::namesEqual(p.name, "Index") && IntFromString(string(p.value.c_str()), &index))
        t->controlIndex = int32_t(index);
      if (velt::namesEqual(p.name, "Name")) t->controlName = p.value;
      t->properties.push_back({p.name, p.value});
      applyProperty(c, p.name, p.value);
    }
    std::string name = t->controlName;
    int32_t index = t->controlIndex;
    bool known = false;  // the first record of a name keeps its template
    // Names are compared without the index, so the elements of a control array share the template
    // of the first one described.
    for (InitControl* e = v->mControlTemplates; e && !known; e = e->next) known = velt::namesEqual(e->controlName, name);
    if (known) {
      delete t;
    } else {
      t->next = v->mControlTemplates;
      v->mControlTemplates = t;
    }
    if (isControl(c)) {
      c->mIndex = index;
      setString(c->m_name, name);
      findEnclosingCanvas(v, c);
    }
    c->mContainerIndex = index;
    controlsOf(v)->add(controlKey(name, index), c);
    controls.push_back(c);
  }
  // Panes come in a second pass, once the controls are in the map with their properties, index and
  // parent set. Bindings follow when panes exist, then the controls' Open events, and the window's
  // own Open last.
  for (RuntimeControl* c : controls)
    if (isControl(c)) createPane(c);
  // The stored colour has red in its high byte while RGB puts red in the low one, so it is taken
  // apart: 0xFF8000 gives 255, 128, 0 and becomes 0x0080FF.
  if (v->mHasBackColor) w->SetBackgroundColour(RGB(v->mBackColor >> 16, v->mBackColor >> 8, v->mBackColor));
  bindControls(v, d.bindings);
  for (RuntimeControl* c : controls)
    if (isControl(c)) raiseEvent(c, gControlOpen);
  raiseEvent(v, gWindowEvents[kOpen]);
  if (v->m_wnd) EnforceAllRunViewTabPanels(v);
  if (!v->m_wnd || !v->m_wnd->mWnd) {
    if (v->m_wnd) v->m_wnd->Close();
    return nullptr;
  }
  return v;
}

void VELT_CDECL RuntimeShowWindow(RuntimeView* v) {
  if (!v || !v->m_wnd) return;
  v->m_bVisible = 1;
  v->m_wnd->ShowWindow();
  v->m_wnd->SelectWindow();
}

void VELT_CDECL RuntimeHideWindow(RuntimeView* v) {
  if (!v || !v->m_wnd) return;
  v->m_bVisible = 0;
  v->m_wnd->HideWindow();
}

// Goes through CancelClose, so the window may still be open when this returns.
void VELT_CDECL RuntimeCloseWindow(RuntimeView* v) {
  if (v && v->m_wnd) v->m_wnd->RequestClose();
}

// Blocks by pumping events until the window is closed or hidden. The reference keeps v readable
// after a close, which the loop notices by m_wnd turning null.
void VELT_CDECL RuntimeShowModal(RuntimeView* v) {
  if (!v || !v->m_wnd) return;
  RuntimeLockObject(v);
  RuntimeShowWindow(v);
  while (v->m_wnd && v->m_wnd->m_bVisible && gModalEventPump) gModalEventPump();
  RuntimeUnlockObject(v);
}

int32_t VELT_CDECL WindowVisibleGetter(RuntimeView* v, int32_t) { return v->m_bVisible; }

// Shows or hides without selecting the window, unlike RuntimeShowWindow.
void VELT_CDECL WindowVisibleSetter(RuntimeView* v, int32_t, int32_t value) {
  v->m_bVisible = uint8_t(value != 0);
  if (!v->m_wnd) return;
  if (value) v->m_wnd->ShowWindow();
  else v->m_wnd->HideWindow();
}

int32_t VELT_CDECL windowPosGetter(RuntimeView* v, int32_t which) {
  const Rect& r = v->m_wnd ? v->m_wnd->rDesiredPosition : v->m_rBounds;
  return which == 0 ? r.left : which == 1 ? r.top : which == 2 ? r.width() : r.height();
}

void VELT_CDECL windowPosSetter(RuntimeView* v, int32_t which, int32_t value) {
  Rect& r = v->m_rBounds;
  // Starts from where the window is now, so setting one value does not bring back older ones for
  // the rest.
  if (v->m_wnd) r = v->m_wnd->rDesiredPosition;
  // The right edge is worked out first because it needs the old left: moving 100..400 to 150 gives
  // right 450, then left 150, and the width stays 300. The line for the top works alike.
  if (which == 0) r.right = int16_t(r.right + value - r.left), r.left = int16_t(value);
  if (which == 1) r.bottom = int16_t(r.bottom + value - r.top), r.top = int16_t(value);
  if (which == 2) r.right = int16_t(r.left + value);
  if (which == 3) r.bottom = int16_t(r.top + value);
  if (!v->m_wnd) return;
  if (which < 2) v->m_wnd->MoveWindow(r.left, r.top, true);
  else v->m_wnd->SizeWindow(r.width(), r.height(), true);
}

// These setters only store the field. An open window does not change, since frame, placement,
// close box and icons are read while the window is being created.
#define VELT_WINDOW_FIELD(getter, setter, field)                                              \
  int32_t VELT_CDECL getter(RuntimeView* v, int32_t) { return v->field; }                    \
  void VELT_CDECL setter(RuntimeView* v, int32_t, int32_t value) { v->field = decltype(v->field)(value); }
VELT_WINDOW_FIELD(windowPlacementGetter, windowPlacementSetter, m_placement)
VELT_WINDOW_FIELD(windowCloseBoxGetter, windowCloseBoxSetter, m_bCloseBox)
VELT_WINDOW_FIELD(windowGrowIconGetter, windowGrowIconSetter, m_bGrowIcon)
VELT_WINDOW_FIELD(windowZoomIconGetter, windowZoomIconSetter, m_bZoomIcon)
VELT_WINDOW_FIELD(windowFrameGetter, windowFrameSetter, m_nFrame)
VELT_WINDOW_FIELD(windowHasBackColorGetter, windowHasBackColorSetterField, mHasBackColor)
#undef VELT_WINDOW_FIELD

void VELT_CDECL windowHasBackColorSetter(RuntimeView* v, int32_t, int32_t value) {
  // Turning the colour off keeps mBackColor, so turning it on again brings the same colour back.
  v->mHasBackColor = uint8_t(value != 0);
  if (!v->m_wnd) return;
  if (value) v->m_wnd->SetBackgroundColour(RGB(v->mBackColor >> 16, v->mBackColor >> 8, v->mBackColor));
  else v->m_wnd->UnsetBackgroundColour();
}

ObjectBase* VELT_CDECL windowBackdropGetter(RuntimeView* v, int32_t) { return RuntimeLockObject(v->mBackdrop); }

void VELT_CDECL windowBackdropSetter(RuntimeView* v, int32_t, ObjectBase* picture) {
  // The new picture is locked before the old one is released, so assigning the picture already set
  // does not free it.
  RuntimeLockObject(picture);
  RuntimeUnlockObject(v->mBackdrop);
  v->mBackdrop = picture;
  if (v->m_wnd && v->m_wnd->mWnd) InvalidateRect(v->m_wnd->mWnd, nullptr, TRUE);
}

/* The window's own cursor: shown over it unless the application's is set (null clears it). */
void VELT_CDECL formMouseCursorSetter(RuntimeView* v, int32_t, ObjectBase* cursor) {
  RuntimeLockObject(cursor);
  RuntimeUnlockObject(v->mCursor);
  v->mCursor = cursor;
  if (v->m_wnd) v->m_wnd->setMouseCursor(nativeCursor(cursor));
}

int32_t VELT_CDECL windowBackColorGetter(RuntimeView* v, int32_t) { return v->mBackColor; }

void VELT_CDECL windowBackColorSetter(RuntimeView* v, int32_t, int32_t value) {
  // Remembered even while mHasBackColor is off, and shown once that is turned on.
  v->mBackColor = value;
  if (v->m_wnd && v->mHasBackColor) v->m_wnd->SetBackgroundColour(RGB(value >> 16, value >> 8, value));
}

stringStorage* VELT_CDECL windowTitleGetter(RuntimeView* v, int32_t) {
  RuntimeLockString(v->m_title);
  return v->m_title;
}

void VELT_CDECL windowTitleSetter(RuntimeView* v, int32_t, stringStorage* value) {
  velt::replaceString(v->m_title, value);
  if (v->m_wnd) v->m_wnd->SetTitle(text(value));
}

void VELT_CDECL windowBalloonHelpSetter(RuntimeView* v, int32_t, stringStorage* value) {
  velt::replaceString(v->mBalloonHelp, value);
}

int32_t VELT_CDECL windowHWNDGetter(RuntimeView* v, int32_t) {
  // Windows keeps window handles within 32 significant bits, so the cast loses nothing in a 64-bit
  // process.
  return v->m_wnd ? int32_t(uintptr_t(v->m_wnd->mWnd)) : 0;
}

int32_t VELT_CDECL windowWindowPtrGetter(RuntimeView*, int32_t) { return 0; }

static int32_t mouse(RuntimeView* v, bool x) {
  if (!v->m_wnd || !v->m_wnd->mWnd) return 0;
  POINT p;
  GetCursorPos(&p);
  // The position is relative to the client area, so it is negative or beyond the window's size
  // when the mouse is outside it.
  ScreenToClient(v->m_wnd->mWnd, &p);
  return x ? p.x : p.y;
}
int32_t VELT_CDECL windowMouseXGetter(RuntimeView* v, int32_t) { return mouse(v, true); }
int32_t VELT_CDECL windowMouseYGetter(RuntimeView* v, int32_t) { return mouse(v, false); }

int32_t VELT_CDECL windowControlCountGetter(RuntimeView* v, int32_t) {
  int32_t n = 0;
  for (auto& [key, c] : controlsOf(v)->entries) n += isControl(c);
  return n;
}

// The index counts controls only, with the same test as windowControlCountGetter, so 0 to count -
// 1 are valid. In a map of control, other object, control, index 1 is the third entry. A negative
// or too large index gives nil.
ObjectBase* VELT_CDECL windowControl(RuntimeView* v, int32_t index) {
  for (auto& [key, c] : controlsOf(v)->entries)
    if (isControl(c) && index-- == 0) return RuntimeLockObject(c);
  return nullptr;
}

// The result is borrowed, without a reference of its own; RuntimeControlReference adds one. The
// lookup is by map key, so the bare name does not find an array element.
ObjectBase* VELT_CDECL RuntimeControlFetch(RuntimeView* v, stringStorage* name) {
  return v && v->mControls ? controlsOf(v)->find(text(name)) : nullptr;
}

ObjectBase* VELT_CDECL RuntimeControlReference(RuntimeView* v, stringStorage* name) {
  return RuntimeLockObject(RuntimeControlFetch(v, name));
}

ObjectBase* VELT_CDECL RuntimeControlArrayItemReference(RuntimeView* v, stringStorage* name, int32_t index) {
  return v && v->mControls ? RuntimeLockObject(controlsOf(v)->find(controlKey(text(name), index))) : nullptr;
}

/* A new element made from the control's template: the first free index of its array. */
ObjectBase* VELT_CDECL RuntimeCloneControlReference(RuntimeView* v, stringStorage* nameText) {
  if (!v || !v->m_wnd) return nullptr;
  std::string name = text(nameText);
  InitControl* t = v->mControlTemplates;
  while (t && !velt::namesEqual(t->controlName, name)) t = t->next;
  if (!t) return nullptr;
  RuntimeControl* c = newControl(v, t->classDef, true);
  // A control without an index cannot use its plain name as key: add would then replace the
  // original in the map.
  std::string key = name + "*0";
  int32_t index = kNoControlIndex;
  if (t->controlIndex != kNoControlIndex) {
    // Takes the lowest gap: with elements 0, 1 and 3 present, the new one is 2.
    index = 0;
    while (controlsOf(v)->find(controlKey(name, index))) ++index;
    key = controlKey(name, index);
  }
  for (const InitProperty& p : t->properties)
    if (!velt::namesEqual(p.name, "Index")) applyProperty(c, p.name, p.value);
  if (isControl(c)) {
    c->mIndex = index;
    setString(c->m_name, name);
    // The clone takes its parent canvas from the templated control and does not search by
    // position. If that control is no longer in the map, the clone has no parent and is not
    // clipped.
    if (RuntimeControl* model = controlsOf(v)->find(controlKey(name, t->controlIndex))) c->mParent = model->mParent;
  }
  c->mContainerIndex = index;
  controlsOf(v)->add(key, c);
  if (isControl(c)) {
    createPane(c);
    raiseEvent(c, gControlOpen);
  }
  // The map keeps the creation reference, so the caller gets a second one.
  return RuntimeLockObject(c);
}

int32_t VELT_CDECL getWindowCount() {
  int32_t n = 0;
  // The framework's list also holds windows that are not runtime views; the cast leaves them out.
  for (Window* w = gWindowList; w; w = w->mNextWindow) n += dynamic_cast<RuntimeViewWindow*>(w) != nullptr;
  return n;
}

/* Front to back, as the host orders its windows. */
ObjectBase* VELT_CDECL getWindow(int32_t index) {
  struct Search {
    int32_t index;
    RuntimeViewWindow* found = nullptr;
  } search{index};
  // The callback captures nothing, so its state travels through the void pointer. Only runtime
  // windows use up the index, and returning false ends the walk at the match.
  IterateWindowList(
      [](Window* w, void* param) {
        auto* s = static_cast<Search*>(param);
        auto* runtime = dynamic_cast<RuntimeViewWindow*>(w);
        if (runtime && s->index-- == 0) s->found = runtime;
        return s->found == nullptr;
      },
      &search);
  return search.found ? RuntimeLockObject(search.found->m_form) : nullptr;
}

void VELT_CDECL formSetFocus(RuntimeView* v) {
  if (v && v->m_wnd) SetFocusPane(v->m_wnd);
}

void VELT_CDECL clearFocus() { SetFocusPane(nullptr); }

void VELT_CDECL RuntimeSetFocus(RuntimeControl* c) {
  if (c && c->paneInstance) c->paneInstance->focusTarget()->SetFocus();
}

void VELT_CDECL formRefresh(RuntimeView* v) {
  if (!v || !v->m_wnd || !v->m_wnd->mWnd) return;
  InvalidateRect(v->m_wnd->mWnd, nullptr, TRUE);
  // Repaints now, before returning, and does not wait for the next paint message in the queue.
  UpdateWindow(v->m_wnd->mWnd);
}

void VELT_CDECL formRefreshRect(RuntimeView* v, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!v || !v->m_wnd || !v->m_wnd->mWnd) return;
  RECT r{left, top, left + width, top + height};
  InvalidateRect(v->m_wnd->mWnd, &r, TRUE);
  UpdateWindow(v->m_wnd->mWnd);
}

/* The window's top-left corner goes to (x, y) of graphics. Its drawing surface stays locked while
** the panes draw, so the moved origin holds however often they select it, and it is put back. */
void VELT_CDECL formDrawInto(RuntimeView* v, ObjectBase* graphics, int32_t x, int32_t y) {
  Graphics* g = GraphicsOf(graphics);
  if (!v || !v->m_wnd || !g) return;
  int32_t lockMode = 0;
  // lockMode is filled in by LockDC and must go back unchanged to ReleaseDC.
  HDC dc = g->mPane->LockDC(lockMode);
  if (!dc) return;
  POINT origin = GraphicsOrigin(g), before{};
  // The shift adds to the current origin: a pane corner at (10, 20) with x and y of 5 moves it by
  // (15, 25). The previous origin is saved in before and restored as an absolute position.
  OffsetViewportOrgEx(dc, origin.x + x, origin.y + y, &before);
  v->m_wnd->DrawIntoOffscreen(g);
  SetViewportOrgEx(dc, before.x, before.y, nullptr);
  g->mPane->ReleaseDC(lockMode);
}

ObjectBase* VELT_CDECL windowGraphicsGetter(RuntimeView* v, int32_t) {
  if (!v->m_wnd) return nullptr;
  // Made on first use and shared by later calls. The object owns its Graphics, and Close detaches
  // it because it draws through this window.
  if (!v->mGraphics) v->mGraphics = NewGraphicsObject(new Graphics(v->m_wnd), true);
  return RuntimeLockObject(v->mGraphics);
}

} // extern "C"
