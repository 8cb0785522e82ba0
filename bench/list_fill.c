/* list_fill.c: the same work as list_fill.velt through a native report-style list view: 100,000
** three-column rows inserted, then sorted by the first column's text; writes "ms fill F sort S" to
** trace.log. Run by bench/list_fill_bench.sh. */
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>

static HWND list;

static int CALLBACK byText(LPARAM a, LPARAM b, LPARAM unused) {
  char x[64], y[64];
  (void)unused;
  ListView_GetItemText(list, (int)a, 0, x, sizeof x);
  ListView_GetItemText(list, (int)b, 0, y, sizeof y);
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, x, -1, y, -1) - 2;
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
  for (i = 0; i < 100000; ++i) {
    int k = (i * 7919) % 100000;
    LVITEMA item = {LVIF_TEXT, i, 0, 0, 0, text, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    sprintf(text, "%d", k);
    ListView_InsertItem(list, &item);
    sprintf(text, "vel %d", i);
    ListView_SetItemText(list, i, 1, text);
    sprintf(text, "sample %d", k);
    ListView_SetItemText(list, i, 2, text);
  }
  QueryPerformanceCounter(&t1);
  ListView_SortItemsEx(list, byText, 0);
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
