/* edit_field_files.cpp: a folder item's file loaded into an edit field and an edit field saved to a
** file, both as plain text. Only the rich host of a styled or multi-line field has these file
** operations: a plain single-line field, a field without its host control and a nil field do
** nothing. The folder item keeps the outcome of the open or the save (its "LastErrorCode"). */
#include <string>

#include "controls/edit_field.h"
#include "files/folders/folder_item.h"
#include "files/streams/data_file.h"
#include "library/numbers/numbers.h"

namespace {

using velt::controls::EditFieldControl;

/* The field's rich host control, or null. */
velt::ui::EditControl* richHost(ObjectBase* field) {
  if (!field || !classInChain(field->classDef, &velt::controls::editFieldKind.definition)) return nullptr;
  auto* f = static_cast<EditFieldControl*>(field);
  if (!f->mStyled && !f->m_multiLine) return nullptr;
  return static_cast<velt::ui::EditControl*>(velt::controls::paneOf(field));
}

/* The file's bytes; 0, or the system's error number. */
int32_t loadText(const std::string& path, std::string& text) {
  velt::DataFile file;
  if (!file.Open(path, 1)) return file.ErrorCode();
  char block[8192];
  uint32_t got = 0;
  while (file.ReadData(block, sizeof block, &got) && got > 0) text.append(block, got);
  return file.ErrorCode();
}

/* A save replaces an existing file only once the whole text is written (see data_file.h); 0, or
** the system's error number. */
int32_t saveText(const std::string& path, const std::string& text) {
  velt::DataFile file;
  if (!file.Create(path)) return file.ErrorCode();
  file.WriteData(text.data(), uint32_t(text.size()));
  file.Close();
  return file.ErrorCode();
}

} // namespace

extern "C" {

void VELT_CDECL FolderItemOpenStyledEditField(FolderItemObject* item, ObjectBase* field) {
  velt::withoutExceptions([&] {
    velt::ui::EditControl* host = item ? richHost(field) : nullptr;
    std::string text;
    if (!host) return 0;
    item->mLastError = loadText(FolderItemSpec(item), text);
    if (item->mLastError == 0) host->SetText(text);
    return 0;
  });
}

void VELT_CDECL FolderItemSaveStyledEditField(FolderItemObject* item, ObjectBase* field) {
  velt::withoutExceptions([&] {
    velt::ui::EditControl* host = item ? richHost(field) : nullptr;
    if (host) item->mLastError = saveText(FolderItemSpec(item), host->GetText());
    return 0;
  });
}

} // extern "C"
