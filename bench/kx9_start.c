/* kx9_start.c: a plain Win32 program that opens the drum-kit editor's main window: 466 x 400, the
** controls listed in controls.txt (class|left|top|width|height|text|visible, from
** bench/kx9_controls.py) as the system's own controls in "MS Sans Serif" 9, then runs its message
** loop until the window is closed. bench/kx9_start_bench.sh times it against KX9.exe. */
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Closing the window lets DefWindowProcA destroy it; the WM_DESTROY that follows posts the quit
   message that ends the loop in WinMain. */
static LRESULT CALLBACK windowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(w, m, wp, lp);
}

/* The native class and style standing in for a control class of the language. */
static const char* nativeClass(const char* kind, DWORD* style) {
  static const struct { const char* kind; const char* native; DWORD style; } table[] = {
      {"PushButton", "BUTTON", BS_PUSHBUTTON},       {"CheckBox", "BUTTON", BS_AUTOCHECKBOX},
      {"RadioButton", "BUTTON", BS_AUTORADIOBUTTON}, {"EditField", "EDIT", WS_BORDER | ES_AUTOHSCROLL},
      {"StaticText", "STATIC", SS_LEFT},             {"Listbox", WC_LISTVIEWA, LVS_REPORT | WS_BORDER},
      {"Separator", "STATIC", SS_ETCHEDHORZ},        {"LittleArrows", UPDOWN_CLASSA, 0},
  };
  /* Kinds match by exact case. One that is not in the table still gets a window, as a STATIC with
     style 0. */
  for (size_t i = 0; i < sizeof table / sizeof table[0]; ++i)
    if (strcmp(table[i].kind, kind) == 0) return *style = table[i].style, table[i].native;
  *style = 0;
  return "STATIC";
}

static void addColumns(HWND list, const char* headings) {
  char copy[256];
  /* strtok writes zeros into the text it splits, so it works on a copy, cut to 255 characters. It
     also skips empty headings, which therefore take no column number. */
  lstrcpynA(copy, headings, sizeof copy);
  int column = 0;
  for (char* h = strtok(copy, "\t"); h; h = strtok(NULL, "\t")) {
    LVCOLUMNA c = {LVCF_TEXT | LVCF_WIDTH, 0, column == 2 ? 125 : 50, h, 0, 0, 0, 0};
    SendMessageA(list, LVM_INSERTCOLUMNA, column++, (LPARAM)&c);
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  (void)previous, (void)command, (void)show;
  /* Registers the list view and up-down classes, which must exist before the loop below creates
     such controls. */
  InitCommonControls();
  WNDCLASSA wc = {0, windowProc, 0, 0, instance, NULL, LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1),
                  NULL, "KX9Plain"};
  RegisterClassA(&wc);
  DWORD frame = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT r = {10, 50, 10 + 466, 50 + 400};
  /* Grows the rectangle by the frame and caption, so that 466 x 400 is left for the client area;
     FALSE because there is no menu. */
  AdjustWindowRect(&r, frame, FALSE);
  HWND window = CreateWindowA("KX9Plain", "KX9 Plain", frame, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              NULL, NULL, instance, NULL);
  /* A negative height asks for characters 9 units high, without the internal leading a positive
     height would include. */
  HFONT font = CreateFontA(-9, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  FILE* list = fopen("controls.txt", "r");
  char line[512];
  while (list && fgets(line, sizeof line, list)) {
    line[strcspn(line, "\r\n")] = 0;
    char* field[7] = {0};
    char* at = line;
    /* Splits the line in place: "PushButton|10|20|80|22|Add|True" gives field[5] "Add" and
       field[6] "True". Empty fields keep their position, which strtok would lose. */
    for (int i = 0; i < 7 && at; ++i) {
      field[i] = at;
      at = strchr(at, '|');
      if (at) *at++ = 0;
    }
    /* A line with fewer than six bars leaves field[6] null and is skipped. */
    if (!field[6]) continue;
    DWORD style;
    const char* native = nativeClass(field[0], &style);
    if (strcmp(field[6], "False") != 0) style |= WS_VISIBLE;
    /* A list's text holds its tab-separated headings, so it goes to addColumns and the window
       itself gets an empty title. */
    HWND c = CreateWindowExA(0, native, strcmp(field[0], "Listbox") == 0 ? "" : field[5], WS_CHILD | style,
                             atoi(field[1]), atoi(field[2]), atoi(field[3]), atoi(field[4]), window, NULL, instance,
                             NULL);
    SendMessageA(c, WM_SETFONT, (WPARAM)font, FALSE);
    if (strcmp(field[0], "Listbox") == 0) addColumns(c, field[5]);
  }
  if (list) fclose(list);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  MSG msg;
  /* GetMessageA returns 0 for the quit message and -1 on an error; both end the loop. */
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  /* The controls use the font without owning it, so it must outlive them and goes only after the
     loop. */
  DeleteObject(font);
  return 0;
}
