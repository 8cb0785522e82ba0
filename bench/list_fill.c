/* list_fill.c: the same work as list_fill.velt through a native report-style list view, written as
** a Win32 programmer writes a big fill: room for 100,000 rows made first and drawing held off while
** the three-column rows go in, then a sort by the first column's text whose comparison reads each
** row's key from the program's own copy (named by the item's lParam) instead of asking the list
** twice per comparison; writes "ms fill F sort S" to trace.log. Run by bench/list_fill_bench.sh. */
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>

#define ROWS 100000

static HWND list;
static char keys[ROWS][8];  /* the first column's text of each row, by the row's lParam */

static int CALLBACK byText(LPARAM a, LPARAM b, LPARAM unused) {
  (void)unused;
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, keys[a], -1, keys[b], -1) - 2;
}

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show) {
  LARGE_INTEGER f, t0, t1, t2;
  char text[64];
  int i, c;
  FILE* out;
  (void)prev, (void)cmd, (void)show;
  InitCommonControls();
  HWND w = CreateWindowA("STATIC", "list fill", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, NULL, NULL, inst, NULL);
  list = CreateWindowA(WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 10, 10, 380, 280, w, NULL, inst, NULL);
  for (c = 0; c < 3; ++c) {
    LVCOLUMNA col = {LVCF_TEXT | LVCF_WIDTH, 0, 120, (char*)"Field", 0, 0, 0, 0};
    ListView_InsertColumn(list, c, &col);
  }
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  ListView_SetItemCount(list, ROWS);
  for (i = 0; i < ROWS; ++i) {
    int k = (i * 7919) % ROWS;
    LVITEMA item = {LVIF_TEXT | LVIF_PARAM, i, 0, 0, 0, text, 0, 0, (LPARAM)i, 0, 0, 0, 0, 0, 0};
    sprintf(text, "%d", k);
    sprintf(keys[i], "%d", k);
    ListView_InsertItem(list, &item);
    sprintf(text, "vel %d", i);
    ListView_SetItemText(list, i, 1, text);
    sprintf(text, "sample %d", k);
    ListView_SetItemText(list, i, 2, text);
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  QueryPerformanceCounter(&t1);
  ListView_SortItems(list, byText, 0);
  QueryPerformanceCounter(&t2);
  out = fopen("trace.log", "w");
  fprintf(out, "ms fill %d sort %d\n", (int)((t1.QuadPart - t0.QuadPart) * 1000 / f.QuadPart),
          (int)((t2.QuadPart - t1.QuadPart) * 1000 / f.QuadPart));
  ListView_GetItemText(list, 0, 0, text, sizeof text);
  fprintf(out, "first %s count %d\n", text, ListView_GetItemCount(list));
  fclose(out);
  DestroyWindow(w);
  return 0;
}
