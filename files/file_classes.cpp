/* file_classes.cpp: CreateFileClasses (see file_classes.h). */
#include "files/file_classes.h"

#include "files/clipboard/clipboard.h"
#include "files/dragdrop/drag_item.h"
#include "files/folders/folder_item.h"
#include "files/streams/streams.h"

// Registers the file, stream, clipboard and drag classes in one call, to be made before creating
// any instance.
void CreateFileClasses() {
  CreateFolderItemClass();
  CreateStreamClasses();
  CreateClipboardClass();
  CreateDragItemClass();
}
