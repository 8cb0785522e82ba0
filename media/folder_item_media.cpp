/* folder_item_media.cpp: a folder item's file as a movie, and a picture saved as a JPEG file,
** through the media toolkit's connection; without the toolkit a movie is nil and nothing is
** written. */
#include "files/folders/folder_item.h"
#include "media/movie_object.h"
#include "media/picture_import.h"

extern "C" {

ObjectBase* VELT_CDECL FolderItemOpenMovie(FolderItemObject* item) {
  return item ? OpenMovieFromPath(FolderItemSpec(item)) : nullptr;
}

void VELT_CDECL FolderItemSaveAsJPEG(FolderItemObject* item, ObjectBase* picture) {
  if (item && picture) SavePictureAsJPEG(FolderItemSpec(item), picture);
}

} // extern "C"
