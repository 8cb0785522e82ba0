// Fuzz target: arbitrary bytes as a stored window description, menu description and picture
// record. The readers must refuse or accept without reading past the bytes, and what they accept
// must be consistent with the bytes they were given.
#include <cstdlib>

#include "ui/menu_description.h"
#include "ui/picture_record.h"
#include "ui/window_description.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velt::WindowDescription d;
  std::string why;
  if (velt::readWindowDescription(data, uint32_t(size), 8, d, why)) {
    check(d.classIndex >= 0 && d.classIndex < 8);
    for (const velt::DescribedControl& c : d.controls) check(c.classIndex >= 0 && c.classIndex < 8);
    for (const velt::DescribedBinding& b : d.bindings)
      check(b.source >= 0 && size_t(b.source) < d.controls.size() && b.target >= 0 && size_t(b.target) < d.controls.size());
    std::string again = velt::writeWindowDescription(d);
    check(again.size() <= size);
  } else {
    check(!why.empty());
  }
  velt::MenuDescription menus;
  if (velt::readMenuDescription(data, uint32_t(size), 8, menus, why))
    check(velt::writeMenuDescription(menus).size() <= size);
  velt::PictureRecord picture;
  if (velt::readPictureRecord(data, uint32_t(size), picture, why) && picture.depth)
    check(picture.pixels + uint64_t(picture.rowBytes) * uint64_t(picture.height) <= data + size);
  velt::BitmapFile bmp;
  if (velt::readBitmapFile(data, size, bmp, why)) {
    check(velt::pictureRecordFromBitmap(bmp).size() >= velt::kPictureRecordHeader);
    check(bmp.bits + uint64_t(bmp.stride) * uint64_t(bmp.height) <= data + size);
  }
  return 0;
}
