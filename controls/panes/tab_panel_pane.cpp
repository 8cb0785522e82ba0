/* tab_panel_pane.cpp: the host's tab panel: a container pane holding one native
** "SysTabControl32". The container clips its siblings; the window puts it under them when it
** shows a page (TabPanelEnforceTabs), so the controls of the pages draw over it. */
#include <windows.h>

#include <commctrl.h>

#include "controls/panes/native_container.h"
#include "controls/panes/tab_panel_pane.h"

namespace velt::ui {

namespace {

class OSTabPanel final : public Win32Control {
public:
  OSTabPanel(ContainerPane* owner, TabPanelDelegate* delegate, const FontStructure& font, int32_t tabPanelIndex,
             const Rect& r)
      : Win32Control(owner, tabPanelIndex, r, nullptr, WC_TABCONTROLA, WS_TABSTOP | WS_CLIPSIBLINGS, 0, &font),
        mOwner(owner), mDelegate(delegate) {
    Subclass();
  }

  /* The page's controls lie over the panel in transparent panes, which the system does not cut out
  ** of the panel's painting: whenever the panel paints, they paint again after it. */
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    LRESULT result = Win32Control::WindowProc(msg, wp, lp);
    if (msg == WM_PAINT) repaintControlsOver();
    return result;
  }
  void repaintControlsOver() {
    ContainerPane* window = mOwner->GetParent();
    for (SubPane* c = window ? window->GetFirstChild() : nullptr; c; c = c->NextChild())
      if (c != mOwner && c->mWnd && c->effectivelyVisible() && InRect(c->m_rBounds, mOwner->m_rBounds))
        RedrawWindow(c->mWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }

  void HandleNotify(NMHDR* header) override {
    if (header->code == TCN_SELCHANGE) mDelegate->TabPanelChanged(static_cast<TabPanel*>(mOwner));
  }
  bool AcceptFocus() override { return mEnabled && effectivelyVisible(); }

  ContainerPane* mOwner;
  TabPanelDelegate* mDelegate;
};

class OSTabPanelContainer final : public NativeContainer<TabPanel, OSTabPanel> {
public:
  OSTabPanelContainer(TabPanelDelegate* delegate, const FontStructure& font, ContainerPane* window,
                      int32_t tabPanelIndex, const Rect& r, const std::vector<std::string>& titles, int32_t page)
      : NativeContainer(window, tabPanelIndex, r, 0) {
    if (mWnd) SetWindowLongPtrA(mWnd, GWL_STYLE, GetWindowLongPtrA(mWnd, GWL_STYLE) | WS_CLIPSIBLINGS);
    ctl = new OSTabPanel(this, delegate, font, tabPanelIndex, r);
    for (const std::string& title : titles) {
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<char*>(title.c_str());
      send(TCM_INSERTITEMA, WPARAM(pageCount()), LPARAM(&item));
    }
    if (page > 0 && page < pageCount()) send(TCM_SETCURSEL, WPARAM(page), 0);
  }

  int32_t getValue() override { return int32_t(send(TCM_GETCURSEL, 0, 0)); }
  void setValue(int32_t page) override {
    if (page < 0 || page >= pageCount()) return;
    send(TCM_SETCURSEL, WPARAM(page), 0);
    ctl->mDelegate->TabPanelChanged(this);
  }
  int32_t pageCount() override { return ctl->mWnd ? int32_t(send(TCM_GETITEMCOUNT, 0, 0)) : 0; }

private:
  LRESULT send(UINT msg, WPARAM wp, LPARAM lp) { return ctl->mWnd ? SendMessageA(ctl->mWnd, msg, wp, lp) : -1; }
};

} // namespace

TabPanel* newTabPanel(TabPanelDelegate* delegate, const FontStructure& font, ContainerPane* window,
                      int32_t tabPanelIndex, const Rect& r, const std::vector<std::string>& titles, int32_t page) {
  return new OSTabPanelContainer(delegate, font, window, tabPanelIndex, r, titles, page);
}

} // namespace velt::ui
