/* drop_target.cpp: the window's OLE drop target (drop_target.h). The recipient of a drop at a
** point is the innermost visible pane there, children in child order before their container,
** that takes something the data object offers. The effect reported to the source is a copy,
** never a move: a source told "moved" may delete what it gave. */
#include "ui/drop_target.h"

#include <ole2.h>

#include "files/dragdrop/drop_data_win32.h"

namespace velt::ui {

void (*gDropHandler)(Window*, SubPane*, DragItemObject*);

namespace {

DropWants wantsOf(const SubPane* pane) {
  DropWants wants;
  wants.text = pane->SupportsDropType("TEXT");
  for (const std::string& type : pane->acceptedFileTypes()) wants.fileTypes += (wants.fileTypes.empty() ? "" : ";") + type;
  return wants;
}

/* The pane at (x, y) (window coordinates) under pane that takes data, or null. */
SubPane* FindDropRecipient(SubPane* pane, int32_t x, int32_t y, IDataObject* data) {
  if (auto* container = dynamic_cast<ContainerPane*>(pane))
    for (SubPane* child = container->GetFirstChild(); child; child = child->NextChild())
      if (child->effectivelyVisible() && PtInRect(y, x, child->m_rBounds))
        if (SubPane* found = FindDropRecipient(child, x, y, data)) return found;
  return dropAcceptable(data, wantsOf(pane)) ? pane : nullptr;
}

class VeltDropTarget final : public IDropTarget {
public:
  explicit VeltDropTarget(Window* w) : mWindow(w) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget) ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&mRefCount)); }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG n = InterlockedDecrement(&mRefCount);
    if (n == 0) delete this;
    return ULONG(n);
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL pt, DWORD* effect) override {
    keep(data);
    *effect = dropEffect(*effect, recipient(data, pt) != nullptr);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL pt, DWORD* effect) override {
    *effect = dropEffect(*effect, recipient(mData, pt) != nullptr);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    keep(nullptr);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL pt, DWORD* effect) override {
    keep(nullptr);
    SubPane* pane = recipient(data, pt);
    DragItemObject* drag = pane ? BuildDragItem(data, wantsOf(pane)) : nullptr;
    *effect = dropEffect(*effect, drag != nullptr);
    if (!drag) return S_OK;
    if (gDropHandler) gDropHandler(mWindow, pane, drag);
    else RuntimeUnlockObject(drag);
    return S_OK;
  }

  /* The window goes: later calls find no recipient. */
  void detach() { mWindow = nullptr; }

private:
  ~VeltDropTarget() { keep(nullptr); }

  void keep(IDataObject* data) {
    if (data) data->AddRef();
    if (mData) mData->Release();
    mData = data;
  }
  SubPane* recipient(IDataObject* data, POINTL pt) {
    if (!mWindow || !mWindow->mWnd || !data) return nullptr;
    POINT p{pt.x, pt.y};
    ScreenToClient(mWindow->mWnd, &p);  // a window's client coordinates are its panes' coordinates
    return FindDropRecipient(mWindow, p.x, p.y, data);
  }

  LONG mRefCount = 1;
  Window* mWindow;
  IDataObject* mData = nullptr;
};

} // namespace

void AcceptDrops(Window* w) {
  if (!w || !w->mWnd || w->mDropTarget) return;
  if (!w->mPainted) {
    w->mDropsWanted = true;
    return;
  }
  auto* target = new VeltDropTarget(w);
  if (RegisterDragDrop(w->mWnd, target) == S_OK) w->mDropTarget = target;
  else target->Release();
}

void StopDrops(Window* w) {
  if (!w->mDropTarget) return;
  auto* target = static_cast<VeltDropTarget*>(w->mDropTarget);
  w->mDropTarget = nullptr;
  if (w->mWnd) RevokeDragDrop(w->mWnd);
  target->detach();
  target->Release();
}

} // namespace velt::ui
