/* plugin_pictures.cpp: the picture services plug-ins reach through the resolver. A locked
** description holds one reference to the picture's image until it is unlocked, so a plug-in may
** keep drawing the image it described; drawing honours the picture's Transparent setting. */
#include "abi/plugin_interface.h"
#include "ui/pictures.h"

using velt::ui::Drawable;
using velt::ui::PictureObject;

namespace {
Drawable* imageOf(ObjectBase* picture) { return picture ? static_cast<PictureObject*>(picture)->image : nullptr; }
} // namespace

extern "C" {

/* Fills description with type 0, no data and the image's size, and holds the image; a picture
** without image fills zeros and holds nothing. */
void VELT_CDECL lockPictureDescription(ObjectBase* picture, drawableDescription* description) {
  if (!description) return;
  *description = {};
  if (Drawable* image = imageOf(picture)) {
    image->AddReference();
    description->width = image->width();
    description->height = image->height();
  }
}

/* Gives back the reference lockPictureDescription took (deleting the image if it was the last). */
void VELT_CDECL unlockPictureDescription(ObjectBase* picture, drawableDescription* description) {
  if (Drawable* image = imageOf(picture)) image->RemoveReference();
  if (description) *description = {};
}

/* Draws the whole picture stretched into the rectangle (left, top, right, bottom) of dc. */
void VELT_CDECL drawPicturePrimitive(ObjectBase* picture, HDC dc, const RECT* destination) {
  Drawable* image = imageOf(picture);
  if (!image || !dc || !destination) return;
  RECT source{0, 0, image->width(), image->height()};
  velt::ui::DrawPictureObject(dc, picture, *destination, source);
}

void VELT_CDECL VELTPictureClearCache(ObjectBase* picture) {
  if (Drawable* image = imageOf(picture)) image->purge();
}

} // extern "C"
