/* inspector.cpp: prints the window tree of the running programs, for UI tests: one line per
** visible top-level window (a runtime window or the multiple-document frame) and per child window,
** with its class, text, client rectangle in screen coordinates, states, its parent's class and its
** handle. Run in the tested program's Wine prefix; it only reads windows, unless --serve is asked
** to press a button or post a message.
**   window|child <depth> class="…" text="…" client=left,top,right,bottom enabled=0|1 visible=0|1 checked=n
**     frame=left,top,right,bottom parent="…" hwnd=HANDLE   (frame: the whole window, border
**     included, in screen coordinates; parent: the class of the window it lies in, the desktop's
**     for a top-level one; the window's handle in hexadecimal)
** With --clipboard it prints the clipboard's text instead (clipboard="…", or "no clipboard text");
** with --set-clipboard TEXT it puts TEXT there, as another program would. With --serve it stays
** and answers each line it reads, until its input ends, with a line "end" after its answer:
**   press HANDLE       clicks the button HANDLE as BM_CLICK does, returning once its program took
**                      the click (at most a minute)
**   post HANDLE NAME   posts the message registered as NAME to the window HANDLE
**   any other word     prints the tree again */
#include <windows.h>

#include <cstdio>

namespace {

void printWindow(HWND hwnd, int depth) {
  char cls[128] = "", text[512] = "";
  GetClassNameA(hwnd, cls, sizeof cls);
  /* Asked of the window itself: an edit control's text lives in the control, not in its caption. */
  DWORD_PTR copied = 0;
  bool runtimePane = lstrcmpiA(cls, "VT_Pane") == 0;  // has no text: one message fewer to another process
  if (runtimePane || !SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, LPARAM(text), SMTO_ABORTIFHUNG, 2000, &copied))
    text[0] = 0;
  for (char* p = text; *p; ++p)
    if (*p == '"' || *p == '\n' || *p == '\r') *p = ' ';
  RECT r;
  GetClientRect(hwnd, &r);
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  RECT f;
  GetWindowRect(hwnd, &f);
  LRESULT checked = lstrcmpiA(cls, "Button") == 0 ? SendMessageA(hwnd, BM_GETCHECK, 0, 0) : -1;
  char parent[128] = "";
  GetClassNameA(GetAncestor(hwnd, GA_PARENT), parent, sizeof parent);
  std::printf("%s %d class=\"%s\" text=\"%s\" client=%ld,%ld,%ld,%ld enabled=%d visible=%d checked=%ld "
              "frame=%ld,%ld,%ld,%ld parent=\"%s\" hwnd=%lx\n",
              depth == 0 ? "window" : "child", depth, cls, text, o.x, o.y, o.x + r.right, o.y + r.bottom,
              IsWindowEnabled(hwnd) ? 1 : 0, IsWindowVisible(hwnd) ? 1 : 0, long(checked), f.left, f.top, f.right,
              f.bottom, parent, static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hwnd)));
}

BOOL CALLBACK eachChild(HWND hwnd, LPARAM depth) {
  if (GetParent(hwnd) == GetAncestor(hwnd, GA_PARENT)) {
    int d = 1;
    for (HWND p = GetParent(hwnd); p && GetParent(p); p = GetParent(p)) ++d;
    printWindow(hwnd, d);
  }
  return TRUE;
  (void)depth;
}

BOOL CALLBACK eachTop(HWND hwnd, LPARAM) {
  char cls[128] = "";
  GetClassNameA(hwnd, cls, sizeof cls);
  if (!IsWindowVisible(hwnd) || (lstrcmpiA(cls, "VTWindow") != 0 && lstrcmpiA(cls, "VT_MDIFRAME") != 0)) return TRUE;
  printWindow(hwnd, 0);
  EnumChildWindows(hwnd, eachChild, 1);
  return TRUE;
}

int printClipboard() {
  const char* text = nullptr;
  HANDLE h = nullptr;
  if (OpenClipboard(nullptr) && (h = GetClipboardData(CF_TEXT))) text = static_cast<const char*>(GlobalLock(h));
  if (text) std::printf("clipboard=\"%s\"\n", text);
  else std::printf("no clipboard text\n");
  if (text) GlobalUnlock(h);
  CloseClipboard();
  return 0;
}

int setClipboard(const char* text) {
  size_t size = lstrlenA(text) + 1;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!h || !OpenClipboard(nullptr)) return 1;
  CopyMemory(GlobalLock(h), text, size);
  GlobalUnlock(h);
  EmptyClipboard();
  bool ok = SetClipboardData(CF_TEXT, h) != nullptr;
  CloseClipboard();
  return ok ? 0 : 1;
}

/* One request of --serve (see the header). */
void serve(const char* line) {
  char verb[16] = "", name[64] = "";
  unsigned long handle = 0;
  int fields = std::sscanf(line, "%15s %lx %63s", verb, &handle, name);
  HWND hwnd = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(handle));
  DWORD_PTR result = 0;
  if (fields >= 2 && lstrcmpA(verb, "press") == 0)
    SendMessageTimeoutA(hwnd, BM_CLICK, 0, 0, SMTO_NORMAL, 60000, &result);
  else if (fields == 3 && lstrcmpA(verb, "post") == 0)
    PostMessageA(hwnd, RegisterWindowMessageA(name), 0, 0);
  else
    EnumWindows(eachTop, 0);
}

} // namespace

int main(int argc, char** argv) {
  if (argc > 1 && lstrcmpA(argv[1], "--clipboard") == 0) return printClipboard();
  if (argc > 2 && lstrcmpA(argv[1], "--set-clipboard") == 0) return setClipboard(argv[2]);
  if (argc > 1 && lstrcmpA(argv[1], "--serve") == 0) {
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
      if (!IsCharAlphaA(line[0])) continue;  // the rest of a line ended in CR LF
      serve(line);
      std::printf("end\n");
      std::fflush(stdout);
    }
    return 0;
  }
  EnumWindows(eachTop, 0);
  std::fflush(stdout);
  return 0;
}
