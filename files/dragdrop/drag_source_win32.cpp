/* drag_source_win32.cpp: dragging a drag item out through OLE: the data object that offers its text
** (the standard text format in global memory, nothing else), the enumerator of that one format, and
** the drop source that ends the drag when the buttons are released and cancels it on Escape. The
** drag allows only copying. Each object counts its own references from 1 and deletes itself at 0;
** the data object and the enumerator each hold a reference to the drag item while they live. */
#include <windows.h>
#include <ole2.h>

#include <cstring>
#include <string>

#include "files/dragdrop/drag_item.h"

namespace {

constexpr FORMATETC kTextFormat = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

bool hasText(DragItemObject* drag) { return DragItemTextAvailable(drag); }

bool isText(const FORMATETC* f) { return f && f->cfFormat == CF_TEXT && (f->tymed & TYMED_HGLOBAL); }

/* The reference counting every object here shares; Interface is the one interface it implements. */
template <class Interface>
class Counted : public Interface {
public:
  virtual ~Counted() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, __uuidof(Interface))) return E_NOINTERFACE;
    *out = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++mRefCount; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --mRefCount;
    if (left == 0) delete this;
    return left;
  }

private:
  ULONG mRefCount = 1;
};

class VeltDropFormatEnum : public Counted<IEnumFORMATETC> {
public:
  VeltDropFormatEnum(DragItemObject* drag, ULONG pos) : mPos(pos), mDragObj(drag) { RuntimeLockObject(drag); }
  ~VeltDropFormatEnum() override { RuntimeUnlockObject(mDragObj); }

  /* Reports full success only when exactly the one entry asked for was given. */
  HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override {
    ULONG given = 0;
    if (count > 0 && formats && mPos == 0 && hasText(mDragObj)) {
      formats[0] = kTextFormat;
      mPos = 1;
      given = 1;
    }
    if (fetched) *fetched = given;
    return count == 1 && given == 1 ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    mPos += count;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    mPos = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    *out = new VeltDropFormatEnum(mDragObj, mPos);
    return S_OK;
  }

private:
  ULONG mPos;
  DragItemObject* mDragObj;
};

class VeltDragDataObject : public Counted<IDataObject> {
public:
  explicit VeltDragDataObject(DragItemObject* drag) : mObj(drag) { RuntimeLockObject(drag); }
  ~VeltDragDataObject() override { RuntimeUnlockObject(mObj); }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    std::string text;
    if (!medium || !isText(format) || !velt::dragItemData(mObj, velt::kDragText, text)) return E_NOTIMPL;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block) return E_OUTOFMEMORY;
    char* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return isText(format) && hasText(mObj) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    *out = new VeltDropFormatEnum(mObj, 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
  DragItemObject* mObj;
};

class VeltDropSource : public Counted<IDropSource> {
public:
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keys) override {
    if (escapePressed) return DRAGDROP_S_CANCEL;
    if (!(keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

} // namespace

namespace velt {

void runDragLoop(DragItemObject* drag) {
  auto* data = new VeltDragDataObject(drag);
  auto* source = new VeltDropSource;
  DWORD effect = DROPEFFECT_NONE;
  DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
  data->Release();
  source->Release();
}

} // namespace velt
