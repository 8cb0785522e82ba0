/* progress_bar_pane.cpp: the host's progress bar: a container pane holding one native
** "msctls_progress32" whose range is 0 … maximum (the whole 32-bit maximum). A maximum of 0 or less
** makes the bar indeterminate: the native bar hides under an extra self-drawn pane (a child of the
** container) showing a block bouncing from end to end, moved every 160 ms by a native timer of that
** pane, until a positive maximum removes it. */
#include <windows.h>

#include <commctrl.h>

#include "controls/panes/native_container.h"
#include "controls/panes/simple_panes.h"

namespace velt::ui {

namespace {

constexpr UINT kBounceMilliseconds = 160;

/* The bouncing block: 6 pixels wide at left + 8 × position, in a sunken frame. */
class IndeterminatePane final : public SubPane {
public:
  IndeterminatePane(ContainerPane* parent, int32_t tabPanelIndex, const Rect& r)
      : SubPane(parent, tabPanelIndex, r, nullptr, "VT_Pane", 0, 0) {
    if (mWnd) SetTimer(mWnd, 1, kBounceMilliseconds, tick);
  }
  ~IndeterminatePane() override {
    if (mWnd) KillTimer(mWnd, 1);
  }

  /* Upward until width / 8, then back from width / 8 − 1; downward until below 0, then from 1. */
  void advance() {
    mPosition += mStep;
    if (mPosition >= m_rBounds.width() / 8) mStep = -1, mPosition = m_rBounds.width() / 8 - 1;
    else if (mPosition < 0) mStep = 1, mPosition = 1;
    InvalidatePane();
  }

  void Redraw(Graphics* g) override {
    if (!effectivelyVisible()) return;
    const Rect& r = m_rBounds;
    g->PenSize(1, 1);
    g->ForeColor(GetSysColor(COLOR_BTNSHADOW));
    g->MoveTo(r.left, r.top), g->LineTo(r.right - 1, r.top), g->LineTo(r.right - 1, r.bottom - 1);
    g->ForeColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    g->MoveTo(r.left, r.top), g->LineTo(r.left, r.bottom - 1), g->LineTo(r.right - 1, r.bottom - 1);
    g->ForeColor(GetSysColor(COLOR_HIGHLIGHT));
    int16_t left = int16_t(r.left + 8 * mPosition);
    g->FillRect(Rect{int16_t(r.top + 2), left, int16_t(r.bottom - 2), int16_t(left + 6)});
  }

private:
  static void CALLBACK tick(HWND hwnd, UINT, UINT_PTR, DWORD) {
    if (auto* pane = reinterpret_cast<SubPane*>(GetWindowLongPtrA(hwnd, 0))) static_cast<IndeterminatePane*>(pane)->advance();
  }
  int32_t mPosition = 0, mStep = 1;
};

class OSProgressBar final : public Win32Control {
public:
  OSProgressBar(ContainerPane* owner, int32_t tabPanelIndex, const Rect& r)
      : Win32Control(owner, tabPanelIndex, r, nullptr, PROGRESS_CLASSA, 0, 0, nullptr) {}
};

class OSProgressBarContainer final : public NativeContainer<ProgressBar, OSProgressBar> {
public:
  OSProgressBarContainer(ContainerPane* window, int32_t tabPanelIndex, const Rect& r)
      : NativeContainer(window, tabPanelIndex, r, WS_EX_TRANSPARENT) {
    ctl = new OSProgressBar(this, tabPanelIndex, r);
  }
  void setMaximum(int32_t maximum) override {
    if (ctl->mWnd) SendMessageA(ctl->mWnd, PBM_SETRANGE32, 0, maximum);
    if (maximum > 0) {
      dropIndeterminate();
    } else if (!mIndeterminate) {
      ctl->ShowPane(false);  // first, so that the new pane is not made inside the hidden bar
      mIndeterminate = new IndeterminatePane(this, mTabPanelIndex, m_rBounds);
    }
  }
  void setValue(int32_t value) override {
    if (ctl->mWnd) SendMessageA(ctl->mWnd, PBM_SETPOS, WPARAM(value), 0);
  }
  int32_t getValue() override { return ctl->mWnd ? int32_t(SendMessageA(ctl->mWnd, PBM_GETPOS, 0, 0)) : 0; }
  bool indeterminate() const override { return mIndeterminate != nullptr; }
  void MovePane(const Rect& r, bool invalidate) override {
    NativeContainer::MovePane(r, invalidate);
    if (mIndeterminate) mIndeterminate->MovePane(r, invalidate);
  }
  void Close() override {
    dropIndeterminate();
    NativeContainer::Close();
  }

private:
  void dropIndeterminate() {
    if (!mIndeterminate) return;
    IndeterminatePane* pane = mIndeterminate;
    mIndeterminate = nullptr;
    pane->Close();
    ctl->ShowPane(true);
  }
  IndeterminatePane* mIndeterminate = nullptr;
};

} // namespace

ProgressBar* newProgressBar(ContainerPane* window, int32_t tabPanelIndex, const Rect& r, int32_t maximum,
                            int32_t value) {
  auto* bar = new OSProgressBarContainer(window, tabPanelIndex, r);
  bar->setMaximum(maximum);
  bar->setValue(value);
  return bar;
}

} // namespace velt::ui
