/* file_classes.cpp: CreateFileClasses (see file_classes.h). */
#include "files/file_classes.h"

#include "files/clipboard.h"
#include "files/drag_item.h"
#include "files/folder_item.h"
#include "files/streams.h"

void CreateFileClasses() {
  CreateFolderItemClass();
  CreateStreamClasses();
  CreateClipboardClass();
  CreateDragItemClass();
}
