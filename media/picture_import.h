/* picture_import.h: pictures read and written through the movie toolkit: picture files other than
** BMP (any format the toolkit imports), their further images, JPEG data for the database's picture
** fields, and the export of a picture through the toolkit's dialog. Without the toolkit (version
** 2.5 or later for reading) nothing is read and nothing is written. */
#pragma once
#include <cstdint>
#include <string>

#include "objects/objects.h"

/* A new "Picture" of the file at path: a BMP file as it is, any other file through the toolkit,
** drawn into a new 16-bit offscreen picture (image imageIndex, from 1, of a file of several, with
** toolkit version 4 or later); null when the file cannot be read. */
ObjectBase* LoadPictureFromSpec(const std::string& path, int32_t imageIndex);
/* The same through the toolkit's JPEG importer. */
ObjectBase* LoadJPEGFromSpec(const std::string& path);

/* Writes the picture as a JPEG file at path through the toolkit (version 2.5 or later); without
** it, nothing happens. */
void SavePictureAsJPEG(const std::string& path, ObjectBase* picture);

extern "C" {
/* Shows the toolkit's export dialog for the picture; true when the user completed the export. */
bool VELT_CDECL exportPicture(ObjectBase* picture);
}
