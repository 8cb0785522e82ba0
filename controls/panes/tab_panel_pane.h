/* tab_panel_pane.h: the framework pane of a tab panel: a row of tabs over a page area, one tab
** selected, its pages counted from 0 (tab_panel_pane.cpp). The controls shown on a page are the
** window's siblings of the pane; the router decides which of them show. */
#pragma once
#include <string>
#include <vector>

#include "controls/panes/text_pane.h"

namespace velt::ui {

class TabPanel;

class TabPanelDelegate {
public:
  /* The selected page changed: a tab clicked, or setValue (even to the same page). */
  virtual void TabPanelChanged(TabPanel* panel) = 0;

protected:
  ~TabPanelDelegate() = default;
};

class TabPanel : public TextPane {
public:
  using TextPane::TextPane;
  /* The selected page (−1 without pages); setting one within the pages selects it and tells the
  ** delegate. */
  virtual int32_t getValue() = 0;
  virtual void setValue(int32_t page) = 0;
  virtual int32_t pageCount() = 0;
};

/* A native tab control at r with one tab per title, `page` selected (silently). */
TabPanel* newTabPanel(TabPanelDelegate* delegate, const FontStructure& font, ContainerPane* window,
                      int32_t tabPanelIndex, const Rect& r, const std::vector<std::string>& titles, int32_t page);

} // namespace velt::ui
