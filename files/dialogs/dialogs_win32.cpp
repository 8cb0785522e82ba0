/* dialogs_win32.cpp: the Open and Save dialogs of the common dialog library (see dialogs.h), owned by
** the active window of the program, if any. The file name buffer holds the longest path the system
** knows; should a dialog still find it too small, the user is told instead of the choice vanishing. */
#include "files/dialogs/dialogs.h"

#include <string>
#include <vector>

#include "files/folders/folder_item.h"
#include "files/paths/file_types.h"
#include "library/numbers/numbers.h"
#include "platform/common_dialogs.h"
#include "platform/msgbox.h"

namespace {

constexpr DWORD kPathBuffer = 32768;

ObjectBase* runDialog(stringStorage* filter, const stringStorage* defaultName, bool save) {
  std::string typeFilter, defaultExt;
  velt::getFileTypeList({velt::stringText(filter), velt::stringLength(filter)}, typeFilter, defaultExt);
  std::vector<char> file(kPathBuffer, '\0');
  if (save) std::string(velt::stringText(defaultName), velt::stringLength(defaultName)).copy(file.data(), kPathBuffer - 1);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = typeFilter.c_str();
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = kPathBuffer;
  if (save) {
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    if (!defaultExt.empty()) ofn.lpstrDefExt = defaultExt.c_str();
  } else {
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  }
  if (save ? velt::saveFileDialog(&ofn) : velt::openFileDialog(&ofn)) return newFolderItem(file.data());
  if (velt::commonDialogError() == FNERR_BUFFERTOOSMALL)
    velt::hostMessageBox("The path of the chosen file is too long for this program to use.", "Velt",
                         MB_OK | MB_ICONEXCLAMATION);
  return nullptr;
}

} // namespace

extern "C" {

ObjectBase* VELT_CDECL RuntimeGetOpenFolderItem(stringStorage* filter) {
  return velt::withoutExceptions([&] { return runDialog(filter, nullptr, false); });
}

ObjectBase* VELT_CDECL RuntimeGetSaveFolderItem(stringStorage* filter, stringStorage* defaultName) {
  return velt::withoutExceptions([&] { return runDialog(filter, defaultName, true); });
}

} // extern "C"
