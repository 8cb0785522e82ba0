/* popup_menu_pane.cpp: the host's pop-up menu: a transparent container pane holding one native
** "COMBOBOX" of the drop-down-list style, its list 200 units below the control. Each row's tag is
** kept beside the native rows, in step with them. */
#include <algorithm>
#include <vector>

#include "controls/panes/native_container.h"
#include "controls/panes/popup_menu_pane.h"

namespace velt::ui {

namespace {

constexpr int16_t kListHeight = 200;

// The sum is made in 32 bits and clamped, since a 16-bit bottom would wrap: 100 gives 300, but
// 32700 gives 32767 and not 32900.
Rect withList(Rect r) {
  r.bottom = int16_t(std::min(int32_t(INT16_MAX), r.bottom + int32_t(kListHeight)));
  return r;
}

// A native combo box takes the height of its dropped list from its own rectangle, so creation and
// every later move must both go through withList.
class OSPopupMenu final : public Win32Control {
public:
  OSPopupMenu(ContainerPane* owner, PopupMenuDelegate* delegate, const FontStructure& font, int32_t tabPanelIndex,
              const Rect& r)
      : Win32Control(owner, tabPanelIndex, withList(r), nullptr, "COMBOBOX",
                     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, &font),
        mOwner(owner), mDelegate(delegate) {}

  void HandleCommand(int32_t code) override {
    // Windows sends this code only for a choice by the user, so setSelection has to call the
    // delegate itself.
    if (code == CBN_SELCHANGE) mDelegate->PopupMenuChanged(static_cast<PopupMenu*>(mOwner));
  }
  bool AcceptFocus() override { return mEnabled && effectivelyVisible(); }
  void MovePane(const Rect& r, bool invalidate) override { Win32Control::MovePane(withList(r), invalidate); }

  ContainerPane* mOwner;
  PopupMenuDelegate* mDelegate;
};

class OSPopupMenuContainer final : public NativeContainer<PopupMenu, OSPopupMenu> {
public:
  OSPopupMenuContainer(PopupMenuDelegate* delegate, const FontStructure& font, ContainerPane* window,
                       int32_t tabPanelIndex, const Rect& r)
      : NativeContainer(window, tabPanelIndex, r, WS_EX_TRANSPARENT) {
    // The container keeps r as given; only the native control extends it by the list.
    ctl = new OSPopupMenu(this, delegate, font, tabPanelIndex, r);
  }
  ~OSPopupMenuContainer() override {
    for (void* tag : mTags) drop(tag);
  }

  int32_t count() override { return int32_t(mTags.size()); }
  // A row equal to count() appends. The new row starts with a null tag, which drop() never
  // reports.
  void insertRow(int32_t row, const std::string& text) override {
    send(CB_INSERTSTRING, WPARAM(row), LPARAM(text.c_str()));
    mTags.insert(mTags.begin() + row, nullptr);
  }
  void removeRow(int32_t row) override {
    send(CB_DELETESTRING, WPARAM(row), 0);
    // The tag leaves mTags before the delegate hears of it, so a delegate that calls back finds
    // the row already gone.
    void* tag = mTags[size_t(row)];
    mTags.erase(mTags.begin() + row);
    drop(tag);
  }
  void removeAll() override {
    send(CB_RESETCONTENT, 0, 0);
    // Emptied by the swap first, so count() is already 0 during the delegate's calls.
    std::vector<void*> tags;
    tags.swap(mTags);
    for (void* tag : tags) drop(tag);
  }
  std::string getRow(int32_t row) override {
    LRESULT length = send(CB_GETLBTEXTLEN, WPARAM(row), 0);
    // Covers an empty row and CB_ERR (−1) alike. The length excludes the terminating zero: "abc"
    // gives 3, needs a buffer of 4 and is cut back to 3.
    if (length <= 0) return {};
    std::string text(size_t(length) + 1, '\0');
    send(CB_GETLBTEXT, WPARAM(row), LPARAM(text.data()));
    text.resize(size_t(length));
    return text;
  }
  /* Replaced in place: the selection stays on the row. */
  void setRow(int32_t row, const std::string& text) override {
    int32_t selected = getSelection();
    send(CB_DELETESTRING, WPARAM(row), 0);
    send(CB_INSERTSTRING, WPARAM(row), LPARAM(text.c_str()));
    // Deleting the selected row clears the native selection. Setting it again sends no
    // notification, so the delegate hears nothing; the tag stays, as mTags is not touched.
    if (selected == row) send(CB_SETCURSEL, WPARAM(row), 0);
  }
  void* getTag(int32_t row) override { return mTags[size_t(row)]; }
  void setTag(int32_t row, void* tag) override {
    void* old = mTags[size_t(row)];
    mTags[size_t(row)] = tag;
    drop(old);
  }
  // Without a native window send() would give 0, which would read as row 0 being selected.
  int32_t getSelection() override { return ctl->mWnd ? int32_t(send(CB_GETCURSEL, 0, 0)) : -1; }
  void setSelection(int32_t row) override {
    send(CB_SETCURSEL, WPARAM(row), 0);
    ctl->mDelegate->PopupMenuChanged(this);
  }

private:
  // Without a native window messages are skipped and yield 0, while mTags still follows the calls.
  LRESULT send(UINT msg, WPARAM wp, LPARAM lp) { return ctl->mWnd ? SendMessageA(ctl->mWnd, msg, wp, lp) : 0; }
  void drop(void* tag) {
    if (tag) ctl->mDelegate->PopupTagDropped(tag);
  }
  std::vector<void*> mTags;  // one per row
};

} // namespace

PopupMenu* newPopupMenu(PopupMenuDelegate* delegate, const FontStructure& font, ContainerPane* window,
                        int32_t tabPanelIndex, const Rect& r) {
  return new OSPopupMenuContainer(delegate, font, window, tabPanelIndex, r);
}

} // namespace velt::ui
