/* drop_data_win32.h: what a drop brings, read from the OLE data object the system hands a drop
** target: text (the standard text format) and files (the shell's file-drop format, as a file
** manager offers them), and the drag item built from them for the panes that accept them. */
#pragma once
#include <ole2.h>

#include <string>
#include <vector>

#include "files/dragdrop/drag_item.h"

namespace velt {

/* The kinds of data a pane can take. fileTypes: the accepted file types' names, ";"-separated. */
struct DropWants {
  bool text = false;
  std::string fileTypes;
};

/* The data object's text, up to its first zero byte; false when it offers none. */
bool dropText(IDataObject* data, std::string& text);
/* The paths of the files it offers, in order; false when it offers none. */
bool dropFiles(IDataObject* data, std::vector<std::string>& paths);
/* The dropped files a pane wanting wants takes: those of its file types. */
std::vector<std::string> acceptedFiles(IDataObject* data, const DropWants& wants);
/* Whether a pane wanting wants takes anything of data. */
bool dropAcceptable(IDataObject* data, const DropWants& wants);
/* A new drag item (one reference) holding the text as item 1 when text is wanted, and the accepted
** files as items 1, 2, ... in their order; null when nothing of data is wanted. */
DragItemObject* BuildDragItem(IDataObject* data, const DropWants& wants);
/* The effect to report for a drop the source allows as allowed: a copy, never a move (a file
** manager deletes what was moved); none when the source does not allow copying. */
DWORD dropEffect(DWORD allowed, bool acceptable);

} // namespace velt
