/* scroller_pane.cpp: the host's scroll bar: a container pane holding one native "SCROLLBAR". The
** native bar never moves its own thumb: each scroll code becomes a new value, clamped to the
** range, set through setValue, which compares the native position with the last value told. */
#include <algorithm>

#include "controls/panes/native_container.h"
#include "controls/panes/simple_panes.h"

namespace velt::ui {

namespace {

// Holds the range and steps itself, while the native bar holds the value. User scrolling, setValue
// and range changes all end in check(), the one place that tells the delegate.
class OSScroller final : public Win32Control {
public:
  OSScroller(ContainerPane* owner, ScrollerDelegate* delegate, int32_t tabPanelIndex, const Rect& r,
             const ScrollerSettings& s)
      : Win32Control(owner, tabPanelIndex, r, nullptr, "SCROLLBAR", r.height() >= r.width() ? SBS_VERT : SBS_HORZ, 0,
                     nullptr),
        mOwner(owner), mDelegate(delegate), mMinimum(s.minimum), mMaximum(s.maximum), mStep(s.lineStep),
        mPage(s.pageStep), mLive(s.liveScroll) {
    // The range goes in before the position, since a new scroll bar control starts with an empty
    // range, 0 to 0.
    applyRange();
    if (mWnd) SetScrollPos(mWnd, SB_CTL, s.value, TRUE);
    // Reading the position back, without check(), makes it the base for later comparisons and
    // keeps creation silent.
    mOldValue = position();
  }

  // The inner std::max keeps std::clamp's bounds in order: a minimum of 10 with a maximum of 5
  // gives 10.
  int32_t position() const { return mWnd ? GetScrollPos(mWnd, SB_CTL) : std::clamp(mOldValue, mMinimum, std::max(mMinimum, mMaximum)); }

  void applyRange() {
    if (!mWnd) return;
    // Only the range is passed, so the position may be pulled into it; setMinimum and setMaximum
    // therefore call check() afterwards.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_DISABLENOSCROLL, mMinimum, std::max(mMinimum, mMaximum), 0, 0, 0};
    SetScrollInfo(mWnd, SB_CTL, &info, TRUE);
    EnableWindow(mWnd, mMinimum < mMaximum && mEnabled);
  }

  /* Sets the native position, then tells the delegate when it differs from the last value. */
  void setValue(int32_t value) {
    if (mWnd) SetScrollPos(mWnd, SB_CTL, value, TRUE);
    else mOldValue = value;  // without a native bar the value is only kept
    check();
  }
  void check() {
    int32_t now = position();
    if (now == mOldValue) return;
    int32_t old = mOldValue;
    // Stored before the delegate is called, because it may set the value again: if 10 to 11 is
    // being told and the handler sets 20, the nested call tells 11 to 20.
    mOldValue = now;
    mDelegate->ScrollerValueChanged(static_cast<Scroller*>(mOwner), old, now);
  }

  void scrolled(int32_t code) {
    int32_t value = position();
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    switch (code) {
      case SB_LINEUP: value -= mStep; break;
      case SB_LINEDOWN: value += mStep; break;
      case SB_PAGEUP: value -= mPage; break;
      case SB_PAGEDOWN: value += mPage; break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK:
        // Without live scroll a drag changes nothing until the thumb is released, which arrives as
        // SB_THUMBPOSITION.
        if (code == SB_THUMBTRACK && !mLive) return;
        // The tracked position is asked for because the scroll message itself carries only 16 bits
        // of it.
        GetScrollInfo(mWnd, SB_CTL, &info);
        value = info.nTrackPos;
        break;
      case SB_TOP: value = mMinimum; break;
      case SB_BOTTOM: value = mMaximum; break;
      default: return;
    }
    // A step may overshoot: 95 plus a page of 20 gives 115, cut to a maximum of 100.
    value = std::clamp(value, mMinimum, std::max(mMinimum, mMaximum));
    if (value != position()) setValue(value);
  }
  // One routine serves both directions, as the horizontal codes have the same numbers as the
  // vertical ones.
  void HandleHScroll(int32_t code) override { scrolled(code); }
  void HandleVScroll(int32_t code) override { scrolled(code); }

  ContainerPane* mOwner;
  ScrollerDelegate* mDelegate;
  int32_t mMinimum, mMaximum, mStep, mPage;
  bool mLive;
};

class OSScrollerContainer final : public NativeContainer<Scroller, OSScroller> {
public:
  OSScrollerContainer(ScrollerDelegate* delegate, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
                      const ScrollerSettings& settings)
      : NativeContainer(window, tabPanelIndex, r, WS_EX_TRANSPARENT) {
    ctl = new OSScroller(this, delegate, tabPanelIndex, r, settings);
  }

  void setMinimum(int32_t value) override {
    ctl->mMinimum = value;
    ctl->applyRange();
    ctl->check();
  }
  void setMaximum(int32_t value) override {
    ctl->mMaximum = value;
    // Lowering the maximum to 50 under a value of 80 moves the value, and check() tells 80 to 50.
    ctl->applyRange();
    ctl->check();
  }
  void setValue(int32_t value) override { ctl->setValue(value); }
  int32_t getMinimum() override { return ctl->mMinimum; }
  int32_t getMaximum() override { return ctl->mMaximum; }
  int32_t getValue() override { return ctl->position(); }
  void EnablePane(bool enable, bool invalidate) override {
    NativeContainer::EnablePane(enable, invalidate);
    // Applied again after the base call so that a bar with an empty range stays disabled in an
    // enabled pane.
    ctl->applyRange();
  }

  bool GetMirroredField(int32_t field, int32_t& value) override {
    switch (field) {
      case kScrollLineStep: value = ctl->mStep; return true;
      case kScrollPageStep: value = ctl->mPage; return true;
      case kScrollLiveScroll: value = ctl->mLive; return true;
      default: return false;
    }
  }
  bool SetMirroredField(int32_t field, int32_t value) override {
    switch (field) {
      // The native bar is not told of steps; scrolled() reads them at the next scroll code.
      case kScrollLineStep: ctl->mStep = value; return true;
      case kScrollPageStep: ctl->mPage = value; return true;
      case kScrollLiveScroll: ctl->mLive = value != 0; return true;
      default: return false;
    }
  }
};

} // namespace

Scroller* newScroller(ScrollerDelegate* delegate, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
                      const ScrollerSettings& settings) {
  // The delegate receives this same container as its scroller, not the native bar inside it.
  return new OSScrollerContainer(delegate, window, tabPanelIndex, r, settings);
}

} // namespace velt::ui
