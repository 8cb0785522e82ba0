/* clipboard.h: the built-in class "Clipboard": text and typed data exchanged with other programs
** through the host's clipboard. An object opens the clipboard at its first access and holds it
** until "Close" or its destruction, so others cannot read it meanwhile; its first write empties the
** clipboard, later writes add formats (or replace the same one). A clipboard the host will not open
** reads as empty and ignores writes. */
#pragma once
#include <cstdint>

#include "abi/classlib.h"
#include "objects/objects.h"

struct ClipboardObject : ObjectBase {
  uint8_t mOpen;     // the host clipboard is open for this object
  uint8_t mWriting;  // this object emptied the clipboard for its writes
};
static_assert(sizeof(void*) != 4 || sizeof(ClipboardObject) <= size_t(velt::classlib::find("Clipboard")->size),
              "the Clipboard layout fits its class size");

extern ObjectDefinition clipboardClass;

/* Fills in "Clipboard" and registers it, once. */
void CreateClipboardClass();
/* The clipboard's device-independent bitmap block, opening the clipboard for clipboard first;
** false when there is none. */
bool clipboardBitmapBlock(ClipboardObject* clipboard, std::string& block);

extern "C" {
void VELT_CDECL clipboardClose(ClipboardObject* clipboard);
/* The text, up to its first zero byte. */
stringStorage* VELT_CDECL clipboardTextGetter(ClipboardObject* clipboard, int32_t param);
void VELT_CDECL clipboardTextSetter(ClipboardObject* clipboard, int32_t param, stringStorage* text);
void VELT_CDECL clipboardSetText(ClipboardObject* clipboard, stringStorage* text);
bool VELT_CDECL clipboardTextAvailable(ClipboardObject* clipboard);
/* Typed data, in the format registered under the type's name. */
stringStorage* VELT_CDECL clipboardMacData(ClipboardObject* clipboard, stringStorage* macType);
bool VELT_CDECL clipboardMacDataAvailable(ClipboardObject* clipboard, stringStorage* macType);
void VELT_CDECL clipboardAddMacData(ClipboardObject* clipboard, stringStorage* data, stringStorage* macType);
/* A device-independent bitmap is on the clipboard. */
bool VELT_CDECL clipboardPictureAvailable(ClipboardObject* clipboard);
/* Pictures are not put on this host's clipboard: nothing happens. */
void VELT_CDECL clipboardPictureSetter(ClipboardObject* clipboard, int32_t param, ObjectBase* picture);
}
