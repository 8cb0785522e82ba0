/* drop_tool.cpp: a second program that drags data onto a window through the system's drag and
** drop, as a file manager does, for the drop tests. "files TITLE PATH..." offers the paths in the
** shell's file-drop format (wide names); "text TITLE TEXT" offers text. The pointer is put in the
** middle of the window titled TITLE and the data dropped there after a few moments of dragging.
** Exit code: 0 the window took a copy, 1 it refused, 3 it reported a move, 2 no window or no drag. */
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class DataObject : public IDataObject {
public:
  DataObject(CLIPFORMAT format, std::string bytes) : format_(format), bytes_(std::move(bytes)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject) ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(InterlockedDecrement(&refs_)); }  // on the stack
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* medium) override {
    if (QueryGetData(f) != S_OK) return DV_E_FORMATETC;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes_.size());
    std::memcpy(GlobalLock(block), bytes_.data(), bytes_.size());
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override {
    return f && f->cfFormat == format_ && (f->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC f = {format_, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return SHCreateStdEnumFmtEtc(1, &f, out);
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
  CLIPFORMAT format_;
  std::string bytes_;
  LONG refs_ = 1;
};

/* Drags for a few checks of the loop, then drops. */
class DropSource : public IDropSource {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return ++checks_ < 10 ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
  int checks_ = 0;
};

/* The shell's file-drop block: the header, then each name in UTF-16 ended by a zero, then a zero. */
std::string fileDropBlock(int count, char** paths) {
  DROPFILES header{};
  header.pFiles = sizeof header;
  header.fWide = TRUE;
  std::string block(reinterpret_cast<const char*>(&header), sizeof header);
  for (int i = 0; i < count; ++i) {
    int n = MultiByteToWideChar(CP_ACP, 0, paths[i], -1, nullptr, 0);
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, paths[i], -1, wide.data(), n);  // n counts the zero
    block.append(reinterpret_cast<const char*>(wide.data()), size_t(n) * sizeof(wchar_t));
  }
  block.append(sizeof(wchar_t), '\0');
  return block;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  HWND target = nullptr;
  for (int i = 0; i < 100 && !target; ++i, Sleep(100)) target = FindWindowA(nullptr, argv[2]);
  if (!target || OleInitialize(nullptr) != S_OK) return 2;
  bool files = std::strcmp(argv[1], "files") == 0;
  DataObject data(files ? CLIPFORMAT(CF_HDROP) : CLIPFORMAT(CF_TEXT),
                  files ? fileDropBlock(argc - 3, argv + 3) : std::string(argv[3]) + '\0');
  RECT r;
  GetWindowRect(target, &r);
  SetForegroundWindow(target);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  DropSource source;
  DWORD effect = DROPEFFECT_NONE;
  HRESULT hr = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  OleUninitialize();
  std::printf("result %08lx effect %lu\n", static_cast<unsigned long>(hr), static_cast<unsigned long>(effect));
  if (hr != DRAGDROP_S_DROP && hr != DRAGDROP_S_CANCEL) return 2;
  return effect & DROPEFFECT_MOVE ? 3 : effect & DROPEFFECT_COPY ? 0 : 1;
}
