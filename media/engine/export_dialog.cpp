/* export_dialog.cpp: "GraphicsImportDoExportImageFileDialog": the system's save dialog offers the
** formats the engine writes; the chosen file's extension (or, without one, the chosen filter)
** decides the format, and the importer's current image is written there. */
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "media/engine/engine.h"
#include "platform/common_dialogs.h"

namespace velt::media::engine {

namespace {

struct ExportFormat {
  OSType type;
  const char* extensions[2];
};

/* In the order of the dialog's filter list. */
constexpr ExportFormat kFormats[] = {
    {kPngType, {"png", nullptr}}, {kJpegType, {"jpg", "jpeg"}}, {kGifType, {"gif", nullptr}},
    {kBmpType, {"bmp", nullptr}}, {kTiffType, {"tif", "tiff"}},
};
constexpr char kFilter[] =
    "PNG image (*.png)\0*.png\0JPEG image (*.jpg)\0*.jpg;*.jpeg\0GIF image (*.gif)\0*.gif\0"
    "BMP image (*.bmp)\0*.bmp\0TIFF image (*.tif)\0*.tif;*.tiff\0";

bool sameNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(uint8_t(*a)) != std::tolower(uint8_t(*b))) return false;
  return *a == *b;
}

/* The format the file's extension names, else the filter's (numbered from 1). */
OSType chosenType(const char* path, DWORD filterIndex) {
  const char* dot = std::strrchr(path, '.');
  const char* slash = std::strrchr(path, '\\');
  if (dot && (!slash || dot > slash))
    for (const ExportFormat& f : kFormats)
      for (const char* e : f.extensions)
        if (e && sameNoCase(dot + 1, e)) return f.type;
  if (filterIndex >= 1 && filterIndex <= sizeof kFormats / sizeof kFormats[0]) return kFormats[filterIndex - 1].type;
  return kPngType;
}

} // namespace

ComponentResult MEDIA_API GraphicsImportDoExportImageFileDialog(ComponentInstance gi, const FSSpec* defaultFile,
                                                               const char* prompt, void*, OSType* exportedType,
                                                               FSSpec* exportedFile, int16_t* scriptTag) {
  if (!gi) return kParamErr;
  char path[1024] = "";
  if (defaultFile) {
    const char* name = std::strrchr(defaultFile->path, '\\');
    name = name ? name + 1 : defaultFile->path;
    std::snprintf(path, sizeof path, "%s", name);
  }
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = kFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrTitle = prompt;
  ofn.lpstrDefExt = "png";
  // The program's current folder stays what it was, whatever folder the user chose.
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
  if (!velt::saveFileDialog(&ofn)) return kUserCanceledErr;
  OSType type = chosenType(path, ofn.nFilterIndex);
  FSSpec file{};
  FSMakeFSSpec(0, 0, path, &file);
  ComponentResult err = GraphicsImportExportImageFile(gi, type, 0, &file, 0);
  if (err) return err;
  if (exportedType) *exportedType = type;
  if (exportedFile) *exportedFile = file;
  if (scriptTag) *scriptTag = 0;
  return kNoErr;
}

} // namespace velt::media::engine
