/* dialogs.h: the system's Open and Save dialogs, which give folder items. Their filters list the
** application's file types by name ("AIFF;WAVE;SD2", see file_types.h). A path longer than any the
** dialog could hand back is reported to the user, not taken for a cancel. */
#pragma once
#include "objects/objects.h"

extern "C" {
/* The chosen existing file, or nil when the user cancels. */
ObjectBase* VELT_CDECL RuntimeGetOpenFolderItem(stringStorage* filter);
/* The chosen file to save, the dialog starting with defaultName; nil when the user cancels. */
ObjectBase* VELT_CDECL RuntimeGetSaveFolderItem(stringStorage* filter, stringStorage* defaultName);
}
