/* clipboard.cpp: "Clipboard" (see clipboard.h) over the host clipboard of platform/clipboard.h. */
#include "files/clipboard/clipboard.h"

#include <string>

#include "library/numbers/numbers.h"
#include "objects/classes/class_library.h"
#include "platform/clipboard.h"

// Moves text, typed data and bitmap blocks between a program's object and the host clipboard. The
// exported text and typed-data calls, and the picture check, reduce to read, write or available
// with a format number. These helpers open the clipboard on demand, and writes also empty it
// first. The state kept between calls is the object's mOpen and mWriting flags.
ObjectDefinition clipboardClass;

namespace {

void VELT_CDECL clipboardDestructor(ObjectBase* o, ObjectDefinition*) { clipboardClose(static_cast<ClipboardObject*>(o)); }

// A failed open leaves mOpen at 0, so the next access tries again; once it is set, the host is not
// asked again.
bool ImplicitClipboardOpen(ClipboardObject* c) {
  if (!c->mOpen) c->mOpen = velt::hostOpenClipboard();
  return c->mOpen;
}

/* The first write through an object empties the clipboard. */
bool MarkClipboardWriting(ClipboardObject* c) {
  if (!ImplicitClipboardOpen(c)) return false;
  // If emptying fails, mWriting stays 0: this write is dropped and the next one tries to empty
  // again.
  if (!c->mWriting) c->mWriting = velt::hostEmptyClipboard();
  return c->mWriting;
}

uint32_t formatOf(stringStorage* type) {
  return velt::withoutExceptions(
      [&] { return velt::hostClipboardFormat({velt::stringText(type), velt::stringLength(type)}); });
}

// Null means either that the clipboard did not open or that it gave no text in this format.
stringStorage* read(ClipboardObject* c, uint32_t format) {
  return velt::withoutExceptions([&]() -> stringStorage* {
    std::string text;
    if (!ImplicitClipboardOpen(c) || !velt::hostClipboardText(format, text)) return nullptr;
    return velt::ownedStorage(text);
  });
}

void write(ClipboardObject* c, uint32_t format, stringStorage* text) {
  if (MarkClipboardWriting(c)) velt::hostSetClipboardText(format, {velt::stringText(text), velt::stringLength(text)});
}

// Even a mere check opens the clipboard and leaves it open until clipboardClose.
bool available(ClipboardObject* c, uint32_t format) { return ImplicitClipboardOpen(c) && velt::hostClipboardHas(format); }

} // namespace

// When the open fails, block is left untouched.
bool clipboardBitmapBlock(ClipboardObject* c, std::string& block) {
  return ImplicitClipboardOpen(c) && velt::hostClipboardBlock(velt::kClipboardBitmap, block);
}

void CreateClipboardClass() {
  static bool created = false;
  if (created) return;
  created = true;
  clipboardClass.destructor = clipboardDestructor;
  DefineLibraryClass(&clipboardClass, "Clipboard");
}

extern "C" {

void VELT_CDECL clipboardClose(ClipboardObject* c) {
  // The mOpen test makes a second Close, or destruction after Close, harmless to a clipboard that
  // another object has since opened.
  if (c->mOpen) velt::hostCloseClipboard();
  c->mOpen = 0;
}

stringStorage* VELT_CDECL clipboardTextGetter(ClipboardObject* c, int32_t) { return read(c, velt::kClipboardText); }
void VELT_CDECL clipboardTextSetter(ClipboardObject* c, int32_t, stringStorage* text) { write(c, velt::kClipboardText, text); }
void VELT_CDECL clipboardSetText(ClipboardObject* c, stringStorage* text) { write(c, velt::kClipboardText, text); }
bool VELT_CDECL clipboardTextAvailable(ClipboardObject* c) { return available(c, velt::kClipboardText); }

stringStorage* VELT_CDECL clipboardMacData(ClipboardObject* c, stringStorage* macType) { return read(c, formatOf(macType)); }
bool VELT_CDECL clipboardMacDataAvailable(ClipboardObject* c, stringStorage* macType) {
  return available(c, formatOf(macType));
}
void VELT_CDECL clipboardAddMacData(ClipboardObject* c, stringStorage* data, stringStorage* macType) {
  write(c, formatOf(macType), data);
}

bool VELT_CDECL clipboardPictureAvailable(ClipboardObject* c) { return available(c, velt::kClipboardBitmap); }
void VELT_CDECL clipboardPictureSetter(ClipboardObject*, int32_t, ObjectBase*) {}

} // extern "C"
