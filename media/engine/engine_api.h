/* engine_api.h: what the media engine and the programs that call it share: the C types of the
** procedures' arguments and results, their calling convention, and the codes and values the
** calls carry. The procedures themselves, with their signatures, are listed in procedures.def. */
#pragma once
#include <cstdint>

#define MEDIA_API __cdecl

namespace velt::media {

using OSErr = int16_t;             // 0 for success, else one of the error codes below
using ComponentResult = int32_t;   // the same codes, widened
using OSType = uint32_t;           // a four-character code, first character in the high byte
using Fixed = int32_t;             // 16.16 fixed point
using Handle = char**;             // a block reached through its master pointer
using Movie = struct MediaMovie*;
using MovieController = struct MediaController*;
using ComponentInstance = struct MediaComponent*;
using GrafPtr = struct MediaPort*;   // a window's port or an offscreen world
using GDHandle = void*;              // graphics devices are not used: always null

struct Rect {
  int16_t top, left, bottom, right;
};
struct Point {
  int16_t v, h;
};
/* A file named by its absolute path; volume and directory are kept but not used. */
struct FSSpec {
  int16_t vRefNum;
  int32_t parID;
  char path[1024];
};
struct MatrixRecord {
  Fixed matrix[3][3];  // [row][column]; the identity has 1.0 on the diagonal (2.30 at [2][2])
};
/* An input event in window coordinates: `message` holds the top-level native window it is for. */
struct EventRecord {
  uint16_t what;
  uint32_t message;
  uint32_t when;
  Point where;
  uint16_t modifiers;
};
/* What an image importer says of its current image (the data of an image description handle). */
struct ImageDescription {
  int32_t size;    // of this record
  OSType format;   // the codec: 'PNGf', 'JPEG', 'GIFf', 'BMPf', 'TIFF', 'PICT'
  int32_t width, height;
  int16_t depth;   // bits per pixel of the decoded image
};

/* A movie controller's action filter: sees every action before the controller performs it, and
** performs it itself when it answers true. */
using MCActionFilterWithRefCon = uint8_t(MEDIA_API*)(MovieController mc, int16_t action, void* params, int32_t refCon);

constexpr OSType fourCode(const char (&c)[5]) {
  return OSType(uint8_t(c[0])) << 24 | OSType(uint8_t(c[1])) << 16 | OSType(uint8_t(c[2])) << 8 | uint8_t(c[3]);
}

/* Error codes. */
inline constexpr OSErr kNoErr = 0;
inline constexpr OSErr kIoErr = -36;
inline constexpr OSErr kEofErr = -39;
inline constexpr OSErr kFileNotFoundErr = -43;
inline constexpr OSErr kParamErr = -50;
inline constexpr OSErr kBadFileRefErr = -51;
inline constexpr OSErr kMemFullErr = -108;
inline constexpr OSErr kUserCanceledErr = -128;
inline constexpr OSErr kUnknownSelectorErr = -5551;
inline constexpr OSErr kNotAMovieErr = -2010;
inline constexpr OSErr kNoImporterErr = -2011;
inline constexpr OSErr kNoExporterErr = -2012;
inline constexpr OSErr kBadActionErr = -2013;
/* What every procedure answers when the engine is not there (the connection's wrappers). */
inline constexpr OSErr kEngineMissingErr = -2095;

/* "Gestalt" selector and the engine's version (major, minor, bug-fix in the top three bytes). */
inline constexpr OSType kGestaltEngine = fourCode("qtim");
inline constexpr int32_t kEngineVersion = 0x04008000;

/* File permissions, and the position mode of "SetFPos". */
inline constexpr int8_t kReadPermission = 1;
inline constexpr int16_t kFromStart = 1;

/* Movie flags and data reference types. */
inline constexpr int16_t kNewMovieActive = 1;
inline constexpr OSType kUrlDataRef = fourCode("url ");

/* Controller creation flags. */
inline constexpr int32_t kControllerTopLeftMovie = 1;
inline constexpr int32_t kControllerBadge = 4;
inline constexpr int32_t kControllerNotVisible = 8;
/* Controller actions; a Boolean, Fixed or flag word travels as the value of `params`. */
inline constexpr int16_t kActionPlay = 8;                // Fixed rate; 0 stops
inline constexpr int16_t kActionSetLooping = 21;         // Boolean
inline constexpr int16_t kActionSetPalindrome = 23;      // Boolean: looping goes back and forth
inline constexpr int16_t kActionSizeChanged = 26;        // reported only: the controller resized itself
inline constexpr int16_t kActionSetFlags = 38;           // the bits below
inline constexpr int16_t kActionSetClickPlays = 52;      // Boolean: a click on the movie plays or stops it
inline constexpr int16_t kActionPrerollAndPlay = 55;     // Fixed rate
/* Bits of kActionSetFlags: parts of the controller bar left out. */
inline constexpr int32_t kFlagNoFrame = 1;
inline constexpr int32_t kFlagNoStepButtons = 2;
inline constexpr int32_t kFlagNoSpeaker = 4;
/* The height of the visible controller bar, in pixels. */
inline constexpr int16_t kControllerBarHeight = 16;

/* Event kinds of EventRecord.what. */
inline constexpr uint16_t kNullEvent = 0;
inline constexpr uint16_t kMouseDown = 1;
inline constexpr uint16_t kMouseUp = 2;
inline constexpr uint16_t kKeyDown = 3;
inline constexpr uint16_t kUpdateEvent = 6;

/* Components: image importers. */
inline constexpr OSType kImporterComponent = fourCode("grip");
/* Image file types of export, and of importers opened by type. */
inline constexpr OSType kPictureType = fourCode("PICT");
inline constexpr OSType kJpegType = fourCode("JPEG");
inline constexpr OSType kPngType = fourCode("PNGf");
inline constexpr OSType kGifType = fourCode("GIFf");
inline constexpr OSType kBmpType = fourCode("BMPf");
inline constexpr OSType kTiffType = fourCode("TIFF");
/* The empty header in front of picture data handed to a 'PICT' importer. */
inline constexpr int32_t kPictureFileHeader = 512;

} // namespace velt::media
