// Images through the media engine: a bitmap wrapped as a picture, imported from memory, written in
// every format the engine exports, read back from each file and drawn into an offscreen world.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "media/quicktime.h"

using namespace velt::qtml;

namespace {

// Takes one small two-coloured bitmap through the engine and checks that the colours survive.
// GetPICTFromDIB wraps it as a picture, an importer reads that from memory and exports it to
// files, and a new importer opens each file. expectTwoColours is the check common to both kinds of
// importer: it asks for the bounds, draws into a new Offscreen and reads the pixels from its
// memory. The sizes below are shared by the source bitmap, the offscreen world and the bounds
// check, and the sampled points have to stay inside them.
constexpr int kWidth = 16, kHeight = 8;

/* A packed 24-bit bitmap, bottom-up: the left half red, the right half blue. */
std::vector<uint8_t> twoColourDib() {
  // Bitmap rows are padded to a multiple of four bytes. Sixteen pixels take 48 bytes and need no
  // padding; fifteen would take 45, and (45 + 3) / 4 * 4 gives 48.
  int rowBytes = (kWidth * 3 + 3) / 4 * 4;
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + size_t(rowBytes) * kHeight);
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
  h->biSize = sizeof *h;
  h->biWidth = kWidth;
  h->biHeight = kHeight;
  h->biPlanes = 1;
  h->biBitCount = 24;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // The bytes of a pixel are blue, green, red. Green is not written because the vector starts
      // zeroed. The rows are all alike, so their bottom-up order does not show in the result.
      uint8_t* p = &dib[sizeof *h + size_t(y) * rowBytes + size_t(x) * 3];
      p[0] = x < kWidth / 2 ? 0 : 255;  // blue
      p[2] = x < kWidth / 2 ? 255 : 0;  // red
    }
  return dib;
}

/* The importer's image drawn at its natural size into a 32-bit offscreen world: colour at (x, y). */
class Offscreen {
public:
  Offscreen() {
    BITMAPINFO info{};
    // The negative height makes the rows run top-down, so at() can find row y by plain
    // multiplication. Pixels of 32 bits need no row padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    // A grey of 85 per channel differs from the expected 255 and 0 by more than the largest
    // tolerance, 40, so pixels left undrawn cannot pass as red or blue.
    std::memset(bits_, 0x55, kWidth * kHeight * 4);
  }
  ~Offscreen() { DeleteObject(bitmap_); }
  bool draw(ComponentInstance gi) {
    GrafPtr world = nullptr;
    if (NewGWorldFromHBITMAP(&world, nullptr, nullptr, 0, bitmap_, nullptr) != kNoErr) return false;
    // GDI may batch its drawing. Flushing before the engine draws, and again after it, finishes
    // pending work before the bitmap's memory is used directly.
    GdiFlush();
    return GraphicsImportSetGWorld(gi, world, nullptr) == kNoErr && GraphicsImportDraw(gi) == kNoErr && GdiFlush();
  }
  COLORREF at(int x, int y) const {
    // Four bytes a pixel: (3, 4) starts at byte (4 * 16 + 3) * 4 = 268. The coordinates are not
    // checked, so they must lie inside the bitmap.
    const uint8_t* p = bits_ + (y * kWidth + x) * 4;
    return RGB(p[2], p[1], p[0]);
  }

private:
  HBITMAP bitmap_;
  uint8_t* bits_ = nullptr;
};

bool similar(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

void expectTwoColours(ComponentInstance gi, int tolerance, const char* what) {
  Rect bounds{};
  // A failed ASSERT leaves only this function; the calling test goes on with its next step.
  ASSERT_EQ(GraphicsImportGetBoundsRect(gi, &bounds), kNoErr) << what;
  EXPECT_EQ(bounds.right - bounds.left, kWidth) << what;
  EXPECT_EQ(bounds.bottom - bounds.top, kHeight) << what;
  Offscreen o;
  ASSERT_TRUE(o.draw(gi)) << what;
  // Columns 3 and 12 lie well inside the halves 0 to 7 and 8 to 15, away from the edge where a
  // lossy format may mix the colours.
  EXPECT_TRUE(similar(o.at(3, 4), RGB(255, 0, 0), tolerance)) << what << std::hex << " " << o.at(3, 4);
  EXPECT_TRUE(similar(o.at(12, 4), RGB(0, 0, 255), tolerance)) << what << std::hex << " " << o.at(12, 4);
}

} // namespace

TEST(MediaImages, PictureDataExportsToEveryFormatAndReadsBack) {
  std::vector<uint8_t> dib = twoColourDib();
  Handle picture = GetPICTFromDIB(dib.data(), int32_t(dib.size()));
  ASSERT_NE(picture, nullptr);
  Handle back = nullptr;
  ASSERT_EQ(GetDIBFromPICT(picture, &back), kNoErr);
  EXPECT_EQ(GetHandleSize(back), int32_t(dib.size()));
  // The picture has to keep the bitmap byte for byte, header included.
  EXPECT_EQ(std::memcmp(*back, dib.data(), dib.size()), 0);
  DisposeHandle(back);

  // Picture data as the runtime hands it over: behind an empty 512-byte file header.
  int32_t size = GetHandleSize(picture);
  Handle data = NewHandle(kPictureFileHeader + size);
  std::memcpy(*data + kPictureFileHeader, *picture, size_t(size));
  DisposeHandle(picture);
  ComponentInstance gi = OpenDefaultComponent(kImporterComponent, kPictureType);
  ASSERT_NE(gi, nullptr);
  ASSERT_EQ(GraphicsImportSetDataHandle(gi, data), kNoErr);
  expectTwoColours(gi, 0, "picture data");

  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  // The tolerance is the largest difference allowed in a channel: none for PNG, BMP and TIFF, a
  // little for GIF's palette and more for JPEG, which is lossy.
  struct Format {
    OSType type;
    const char* file;
    int tolerance;
  } formats[] = {
      {kPngType, "velt-out.png", 0}, {kJpegType, "velt-out.jpg", 40}, {kGifType, "velt-out.gif", 8},
      {kBmpType, "velt-out.bmp", 0}, {kTiffType, "velt-out.tif", 0},
  };
  for (const Format& f : formats) {
    FSSpec fileSpec{};
    FSMakeFSSpec(0, 0, (std::string(dir) + f.file).c_str(), &fileSpec);
    ASSERT_EQ(GraphicsImportExportImageFile(gi, f.type, 0, &fileSpec, 0), kNoErr) << f.file;
    ComponentInstance reader = nullptr;
    ASSERT_EQ(GetGraphicsImporterForFile(&fileSpec, &reader), kNoErr) << f.file;
    uint32_t count = 0;
    EXPECT_EQ(GraphicsImportGetImageCount(reader, &count), kNoErr);
    EXPECT_EQ(count, 1u) << f.file;
    // Images are counted from 1, so in a file with one image 2 is the first index out of range.
    EXPECT_NE(GraphicsImportSetImageIndex(reader, 2), kNoErr) << f.file;
    Handle description = nullptr;
    ASSERT_EQ(GraphicsImportGetImageDescription(reader, &description), kNoErr);
    EXPECT_EQ(reinterpret_cast<ImageDescription*>(*description)->format, f.type) << f.file;
    DisposeHandle(description);
    expectTwoColours(reader, f.tolerance, f.file);
    CloseComponent(reader);
  }
  EXPECT_EQ(GraphicsImportExportImageFile(gi, velt::media::fourCode("8BPS"), 0, nullptr, 0), kParamErr);
  // The importer is closed before the handle it was given is disposed, so it does not outlive its
  // data.
  CloseComponent(gi);
  DisposeHandle(data);
}

TEST(MediaImages, DamagedDataAndFilesGiveNoImage) {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  std::string path = std::string(dir) + "velt-not-an-image.png";
  FILE* f = std::fopen(path.c_str(), "wb");
  // The name and the first four bytes suggest a PNG, but the rest of the signature is wrong and no
  // image follows.
  std::fputs("\x89PNG but nothing after it", f);
  std::fclose(f);
  FSSpec fileSpec{};
  FSMakeFSSpec(0, 0, path.c_str(), &fileSpec);
  // A pointer that is not null at the start shows that the failing call clears it.
  ComponentInstance gi = reinterpret_cast<ComponentInstance>(1);
  EXPECT_NE(GetGraphicsImporterForFile(&fileSpec, &gi), kNoErr);
  EXPECT_EQ(gi, nullptr);

  ComponentInstance reader = OpenDefaultComponent(kImporterComponent, kPictureType);
  Handle junk = NewHandle(kPictureFileHeader + 20);
  EXPECT_NE(GraphicsImportSetDataHandle(reader, junk), kNoErr);
  Rect bounds;
  // The importer stays open after refusing the data but has no image, so asking for bounds and
  // drawing both have to fail.
  EXPECT_NE(GraphicsImportGetBoundsRect(reader, &bounds), kNoErr);
  EXPECT_NE(GraphicsImportDraw(reader), kNoErr);
  CloseComponent(reader);
  DisposeHandle(junk);
  EXPECT_EQ(OpenDefaultComponent(kImporterComponent, velt::media::fourCode("8BPS")), nullptr);
}
