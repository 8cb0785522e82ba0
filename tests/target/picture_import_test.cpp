// Pictures read through the movie toolkit: PNG, JPEG and GIF files become 16-bit pictures of their
// size and colours; a GIF of two images counts both and gives the second; JPEG data goes through
// the JPEG importer; BMP files are read as they are; a damaged file gives no picture. A picture
// saved as JPEG, or exported through the save dialog (answered as a person would), reads back with
// its colours; a cancelled export reports false.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "media/picture_import.h"
#include "media/quicktime.h"
#include "ui/pictures.h"

using namespace velt::qtml;
using velt::ui::PictureObject;

extern "C" {
int32_t VELT_CDECL pictureImageCountGetter(PictureObject* p, int32_t);
ObjectBase* VELT_CDECL pictureIndexedImage(PictureObject* p, int32_t index);
}

namespace {

/* Two images of 6 x 4: red, then blue. */
const uint8_t kTwoImages[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x06, 0x00, 0x04, 0x00, 0xf0, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41,
    0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x04,
    0x00, 0x00, 0x02, 0x04, 0x84, 0x8f, 0xa9, 0x57, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c,
    0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x04, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x02, 0x04, 0x84,
    0x8f, 0xa9, 0x57, 0x00, 0x3b};

std::string tempPath(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  return std::string(dir) + name;
}

/* A packed 24-bit bitmap of 16 x 8, bottom-up: the left half red, the right half blue. */
std::vector<uint8_t> twoColourDib() {
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + 48 * 8);
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
  *h = BITMAPINFOHEADER{sizeof *h, 16, 8, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) dib[sizeof *h + size_t(y) * 48 + size_t(x) * 3 + (x < 8 ? 2 : 0)] = 255;
  return dib;
}

/* Writes the bitmap in the format of type through the toolkit's exporter. */
void writeImage(const std::string& path, OSType type) {
  std::vector<uint8_t> dib = twoColourDib();
  Handle picture = GetPICTFromDIB(dib.data(), int32_t(dib.size()));
  Handle data = NewHandle(kPictureFileHeader + GetHandleSize(picture));
  std::memcpy(*data + kPictureFileHeader, *picture, size_t(GetHandleSize(picture)));
  ComponentInstance gi = OpenDefaultComponent(kImporterComponent, kPictureType);
  FSSpec fileSpec;
  FSMakeFSSpec(0, 0, path.c_str(), &fileSpec);
  ASSERT_EQ(GraphicsImportSetDataHandle(gi, data), kNoErr);
  ASSERT_EQ(GraphicsImportExportImageFile(gi, type, 0, &fileSpec, 0), kNoErr);
  CloseComponent(gi);
  DisposeHandle(data);
  DisposeHandle(picture);
}

/* The picture's colour at (x, y), read from its 24-bit copy. */
COLORREF colourAt(ObjectBase* picture, int x, int y) {
  velt::ui::Drawable* d = static_cast<PictureObject*>(picture)->image;
  std::vector<uint8_t> dib = d->Win32GetDIB();
  size_t rowBytes = (size_t(d->width()) * 3 + 3) / 4 * 4;
  const uint8_t* p = dib.data() + sizeof(BITMAPINFOHEADER) + size_t(d->height() - 1 - y) * rowBytes + size_t(x) * 3;
  return RGB(p[2], p[1], p[0]);
}

bool similar(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

} // namespace

TEST(PictureImport, EachFormatBecomesAPictureOfItsSizeAndColours) {
  CreateApplicationClass();
  velt::ui::CreatePictureClass();
  ASSERT_TRUE(IsQT25Installed());
  struct Format {
    const char* file;
    OSType type;
    int tolerance;
  } formats[] = {{"velt-import.png", kPngType, 0}, {"velt-import.jpg", kJpegType, 40}, {"velt-import.gif", kGifType, 8},
                 {"velt-import.bmp", kBmpType, 0}};
  for (const Format& f : formats) {
    std::string path = tempPath(f.file);
    writeImage(path, f.type);
    ObjectBase* picture = LoadPictureFromSpec(path, 1);
    ASSERT_NE(picture, nullptr) << f.file;
    velt::ui::Drawable* d = static_cast<PictureObject*>(picture)->image;
    EXPECT_EQ(d->width(), 16) << f.file;
    EXPECT_EQ(d->height(), 8) << f.file;
    EXPECT_TRUE(similar(colourAt(picture, 3, 4), RGB(255, 0, 0), f.tolerance)) << f.file;
    EXPECT_TRUE(similar(colourAt(picture, 12, 4), RGB(0, 0, 255), f.tolerance)) << f.file;
    EXPECT_EQ(pictureImageCountGetter(static_cast<PictureObject*>(picture), 0), 1) << f.file;
    RuntimeUnlockObject(picture);
  }
  ObjectBase* jpeg = LoadJPEGFromSpec(tempPath("velt-import.jpg"));
  ASSERT_NE(jpeg, nullptr);
  EXPECT_TRUE(similar(colourAt(jpeg, 3, 4), RGB(255, 0, 0), 40));
  RuntimeUnlockObject(jpeg);
  EXPECT_EQ(LoadJPEGFromSpec(tempPath("velt-import.png")), nullptr) << "PNG data is no JPEG";
}

TEST(PictureImport, AFileOfTwoImagesGivesBoth) {
  std::string path = tempPath("velt-two.gif");
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(kTwoImages, 1, sizeof kTwoImages, f);
  std::fclose(f);
  auto* first = static_cast<PictureObject*>(LoadPictureFromSpec(path, 1));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pictureImageCountGetter(first, 0), 2);
  EXPECT_TRUE(similar(colourAt(first, 2, 2), RGB(255, 0, 0), 8));
  ObjectBase* second = pictureIndexedImage(first, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(similar(colourAt(second, 2, 2), RGB(0, 0, 255), 8));
  EXPECT_EQ(pictureIndexedImage(first, 3), nullptr);
  EXPECT_EQ(pictureIndexedImage(first, 0), nullptr);
  RuntimeUnlockObject(second);
  RuntimeUnlockObject(first);
}

TEST(PictureImport, DamagedOrMissingFilesGiveNoPicture) {
  std::string path = tempPath("velt-damaged.png");
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(kTwoImages, 1, 30, f);  // not even a whole GIF header, named PNG
  std::fclose(f);
  EXPECT_EQ(LoadPictureFromSpec(path, 1), nullptr);
  EXPECT_EQ(LoadPictureFromSpec(tempPath("velt-never-written.png"), 1), nullptr);
  EXPECT_EQ(LoadPictureFromSpec(tempPath("velt-never-written.bmp"), 1), nullptr);
}

namespace {

/* The red and blue picture, read from a PNG file. */
ObjectBase* twoColourPicture() {
  std::string png = tempPath("velt-import.png");
  writeImage(png, kPngType);
  return LoadPictureFromSpec(png, 1);
}

} // namespace

TEST(PictureImport, APictureSavedAsJpegReadsBack) {
  std::string jpeg = tempPath("velt-saved.jpg");
  ObjectBase* picture = twoColourPicture();
  ASSERT_NE(picture, nullptr);
  DeleteFileA(jpeg.c_str());
  SavePictureAsJPEG(jpeg, picture);
  ObjectBase* back = LoadJPEGFromSpec(jpeg);
  ASSERT_NE(back, nullptr) << "no JPEG written";
  EXPECT_EQ(static_cast<PictureObject*>(back)->image->width(), 16);
  EXPECT_TRUE(similar(colourAt(back, 3, 4), RGB(255, 0, 0), 40));
  EXPECT_TRUE(similar(colourAt(back, 12, 4), RGB(0, 0, 255), 40));
  RuntimeUnlockObject(back);
  RuntimeUnlockObject(picture);
}

namespace {

struct DialogAnswer {
  std::string path;  // typed as the file name; empty: cancel
};

/* Waits for the save dialog, then types the path and saves, or cancels. */
DWORD WINAPI answerSaveDialog(void* param) {
  auto* answer = static_cast<DialogAnswer*>(param);
  for (int i = 0; i < 400; ++i, Sleep(25)) {
    HWND dialog = FindWindowA("#32770", nullptr);
    if (!dialog || !IsWindowVisible(dialog)) continue;
    if (answer->path.empty()) {
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      return 0;
    }
    for (int id : {0x47C, 0x480})  // the file name's box (explorer style, then the older one)
      SetDlgItemTextA(dialog, id, answer->path.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return 0;
  }
  return 1;
}

bool exportAnswered(ObjectBase* picture, DialogAnswer& answer) {
  HANDLE helper = CreateThread(nullptr, 0, answerSaveDialog, &answer, 0, nullptr);
  bool done = exportPicture(picture);
  WaitForSingleObject(helper, 15000);
  CloseHandle(helper);
  return done;
}

} // namespace

TEST(PictureImport, ExportGoesThroughTheSaveDialog) {
  std::string gif = tempPath("velt-exported.gif");
  ObjectBase* picture = twoColourPicture();
  ASSERT_NE(picture, nullptr);
  DeleteFileA(gif.c_str());
  DialogAnswer save{gif};
  EXPECT_TRUE(exportAnswered(picture, save));
  ObjectBase* back = LoadPictureFromSpec(gif, 1);
  ASSERT_NE(back, nullptr) << "nothing exported";
  EXPECT_TRUE(similar(colourAt(back, 3, 4), RGB(255, 0, 0), 8));
  EXPECT_TRUE(similar(colourAt(back, 12, 4), RGB(0, 0, 255), 8));
  RuntimeUnlockObject(back);
  DialogAnswer cancel{};
  EXPECT_FALSE(exportAnswered(picture, cancel));
  EXPECT_FALSE(exportPicture(nullptr));
  RuntimeUnlockObject(picture);
}
