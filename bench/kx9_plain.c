/* kx9_plain.c: a plain Win32 program that opens the drum-kit editor's main window: 466 x 400 with
** the editor's menu bar (app/kx9/MainMenu.velt), the controls listed in controls.txt
** (class|left|top|width|height|text|visible, from bench/kx9_controls.py) as the system's own
** controls in "MS Sans Serif" 9, then runs its message
** loop until the window is closed. It switches instruments as the editor does, with the same Win32
** calls: a click on a radio button stores the 13 fields of the zone shown, sets the 18 radio
** captions and the 13 fields of the instrument picked, and refills the zone list (its zones' rows,
** three cells each, the first selected); "Add" adds a zone to the instrument shown and refills the
** list. bench/kx9_start_bench.sh and bench/kx9_switch_bench.sh time it against KX9.exe. Its window
** class is named as the runtime's ("VTWindow"), which the test inspector lists. */
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kInstruments = 18, kZones = 16, kFields = 13 };

/* The kit as the editor keeps it: per instrument its zones in use and the 13 field texts shown. */
static struct {
  char fields[kInstruments + 1][kFields][64];
  int zones[kInstruments + 1];
} kit;
static HWND edits[kFields], radios[kInstruments], add, list;
static int edited, instruments, current = 1;

static void refillList(int instrument) {
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  for (int z = 0; z < kit.zones[instrument]; ++z) {
    char velocity[] = "1-127", volumes[] = "1/1", sample[] = "no sample";
    LVITEMA row = {.mask = LVIF_TEXT, .iItem = z, .pszText = velocity};
    SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&row);
    LVITEMA cell = {.mask = LVIF_TEXT, .iItem = z, .iSubItem = 1, .pszText = volumes};
    SendMessageA(list, LVM_SETITEMTEXTA, z, (LPARAM)&cell);
    cell.iSubItem = 2, cell.pszText = sample;
    SendMessageA(list, LVM_SETITEMTEXTA, z, (LPARAM)&cell);
  }
  LVITEMA selected = {.mask = LVIF_STATE, .state = LVIS_SELECTED, .stateMask = LVIS_SELECTED};
  SendMessageA(list, LVM_SETITEMSTATE, 0, (LPARAM)&selected);
}

static void chooseInstrument(int instrument) {
  for (int f = 0; f < kFields; ++f) GetWindowTextA(edits[f], kit.fields[current][f], sizeof kit.fields[0][f]);
  current = instrument;
  for (int k = 0; k < kInstruments; ++k) {
    char caption[32];
    sprintf(caption, "Instrument %d", k + 1);
    SetWindowTextA(radios[k], caption);
  }
  for (int f = 0; f < kFields; ++f) SetWindowTextA(edits[f], kit.fields[instrument][f]);
  refillList(instrument);
}

static LRESULT CALLBACK windowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    for (int k = 0; k < instruments; ++k)
      if ((HWND)lp == radios[k]) chooseInstrument(k + 1);
    if ((HWND)lp == add && kit.zones[current] < kZones) {
      ++kit.zones[current];
      refillList(current);
    }
  }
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
  for (size_t i = 0; i < sizeof table / sizeof table[0]; ++i)
    if (strcmp(table[i].kind, kind) == 0) return *style = table[i].style, table[i].native;
  *style = 0;
  return "STATIC";
}

static void addColumns(HWND list, const char* headings) {
  char copy[256];
  lstrcpynA(copy, headings, sizeof copy);
  int column = 0;
  for (char* h = strtok(copy, "\t"); h; h = strtok(NULL, "\t")) {
    LVCOLUMNA c = {.mask = LVCF_TEXT | LVCF_WIDTH, .cx = column == 2 ? 125 : 50, .pszText = h};
    SendMessageA(list, LVM_INSERTCOLUMNA, column++, (LPARAM)&c);
  }
}

/* Keeps the controls an instrument switch uses; every instrument starts as the editor's do. */
static void remember(const char* kind, const char* text, HWND c) {
  if (strcmp(kind, "EditField") == 0 && edited < kFields) {
    for (int i = 0; i <= kInstruments; ++i) lstrcpynA(kit.fields[i][edited], text, sizeof kit.fields[i][edited]);
    edits[edited++] = c;
  }
  if (strcmp(kind, "RadioButton") == 0 && instruments < kInstruments) radios[instruments++] = c;
  if (strcmp(kind, "Listbox") == 0 && !list) list = c;
  if (strcmp(kind, "PushButton") == 0 && strcmp(text, "Add") == 0) add = c;
}

/* File: Quit; Edit: Undo, a separator, Cut, Copy, Paste, Clear; with their shortcuts' texts. */
static HMENU menuBar(void) {
  HMENU bar = CreateMenu(), file = CreatePopupMenu(), edit = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 1, "Quit\tCtrl+Q");
  AppendMenuA(edit, MF_STRING, 2, "Undo\tCtrl+Z");
  AppendMenuA(edit, MF_SEPARATOR, 0, NULL);
  AppendMenuA(edit, MF_STRING, 3, "Cut\tCtrl+X");
  AppendMenuA(edit, MF_STRING, 4, "Copy\tCtrl+C");
  AppendMenuA(edit, MF_STRING, 5, "Paste\tCtrl+V");
  AppendMenuA(edit, MF_STRING, 6, "Clear");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)file, "File");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)edit, "Edit");
  return bar;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  (void)previous, (void)command, (void)show;
  InitCommonControls();
  for (int i = 0; i <= kInstruments; ++i) kit.zones[i] = 1;
  WNDCLASSA wc = {0, windowProc, 0, 0, instance, NULL, LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1),
                  NULL, "VTWindow"};
  RegisterClassA(&wc);
  DWORD frame = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT r = {10, 50, 10 + 466, 50 + 400};
  AdjustWindowRect(&r, frame, TRUE);
  HWND window = CreateWindowA("VTWindow", "KX9 Plain", frame, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              NULL, menuBar(), instance, NULL);
  HFONT font = CreateFontA(-9, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  FILE* controls = fopen("controls.txt", "r");
  char line[512];
  while (controls && fgets(line, sizeof line, controls)) {
    line[strcspn(line, "\r\n")] = 0;
    char* field[7] = {0};
    char* at = line;
    for (int i = 0; i < 7 && at; ++i) {
      field[i] = at;
      at = strchr(at, '|');
      if (at) *at++ = 0;
    }
    if (!field[6]) continue;
    DWORD style;
    const char* native = nativeClass(field[0], &style);
    if (strcmp(field[6], "False") != 0) style |= WS_VISIBLE;
    HWND c = CreateWindowExA(0, native, strcmp(field[0], "Listbox") == 0 ? "" : field[5], WS_CHILD | style,
                             atoi(field[1]), atoi(field[2]), atoi(field[3]), atoi(field[4]), window, NULL, instance,
                             NULL);
    SendMessageA(c, WM_SETFONT, (WPARAM)font, FALSE);
    if (strcmp(field[0], "Listbox") == 0) addColumns(c, field[5]);
    remember(field[0], field[5], c);
  }
  if (controls) fclose(controls);
  refillList(current);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DeleteObject(font);
  return 0;
}
