// window_bench: opening and closing a window of 84 native controls laid out like the kit editor's
// main window (push buttons and edit fields), through the pane layer and through plain Win32
// calls, interleaved in one run under the same Wine. Prints milliseconds per window and the ratio.
//   window_bench [rounds]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ui/window.h"

namespace {

constexpr int kControls = 84;

/* Control i: 6 columns of 14, a push button then an edit field, alternately. */
void place(int i, int& x, int& y, bool& button) {
  x = 10 + (i % 6) * 100;
  y = 10 + (i / 6) * 28;
  button = i % 2 == 0;
}

void pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void throughPanes() {
  auto* w = new velt::ui::Window("Bench", velt::ui::Rect{100, 100, 520, 720}, velt::ui::documentDialog, true, false,
                                 false);
  for (int i = 0; i < kControls; ++i) {
    int x, y;
    bool button;
    place(i, x, y, button);
    new velt::ui::SubPane(w, -1, velt::ui::Rect{int16_t(y), int16_t(x), int16_t(y + 22), int16_t(x + 90)},
                          button ? "Load" : "", button ? "BUTTON" : "EDIT", button ? BS_PUSHBUTTON : WS_BORDER, 0);
  }
  velt::ui::Window::AboutToYield();
  pump();
  w->Close();
  pump();
}

LRESULT CALLBACK plainProc(HWND h, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(h, m, wp, lp); }

void plain() {
  RECT frame{100, 100, 720, 520};
  AdjustWindowRectEx(&frame, WS_CAPTION | WS_SYSMENU, FALSE, 0);
  HWND w = CreateWindowExA(0, "PlainBench", "Bench", WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, frame.left, frame.top,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  for (int i = 0; i < kControls; ++i) {
    int x, y;
    bool button;
    place(i, x, y, button);
    CreateWindowExA(0, button ? "BUTTON" : "EDIT", button ? "Load" : "",
                    WS_CHILD | WS_VISIBLE | (button ? BS_PUSHBUTTON : WS_BORDER), x, y, 90, 22, w, nullptr,
                    GetModuleHandleA(nullptr), nullptr);
  }
  ShowWindow(w, SW_SHOW);
  pump();
  DestroyWindow(w);
  pump();
}

template <class F>
double millis(F f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
  WNDCLASSA wc{};
  wc.lpfnWndProc = plainProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "PlainBench";
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  RegisterClassA(&wc);
  throughPanes();  // warm both paths up
  plain();
  double panes = 0, win32 = 0;
  for (int i = 0; i < rounds; ++i) {
    panes += millis(throughPanes);
    win32 += millis(plain);
  }
  std::printf("window of %d controls, %d rounds: panes %.2f ms, plain Win32 %.2f ms per window, ratio %.2f\n",
              kControls, rounds, panes / rounds, win32 / rounds, panes / win32);
  return 0;
}
