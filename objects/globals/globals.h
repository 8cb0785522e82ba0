/* globals.h: the built-in classes and global functions programs use every day: the application
** object's members, the system and keyboard objects, screens, mouse cursors, memory blocks, threads
** and their locks, text encodings and converters. Instance layouts are shared with compiled code
** through the sizes of abi/classlib.def. */
#pragma once
#include <cstdint>

#include "abi/classlib.h"
#include "objects/objects.h"
#include "platform/threads.h"

struct ScreenObject : ObjectBase {
  int32_t mLeft, mTop, mWidth, mHeight, mDepth;
};

struct MouseCursorObject : ObjectBase {
  void* cursor;  // the native cursor handle
};

/* A block of dataSize bytes at data. bDataOwned: the block allocated data, knows its size and
** frees it; a wrapped block (PtrToMemoryBlock) knows neither and is never bounds-checked. Values
** of several bytes are stored in the machine's order, least significant byte first. */
struct MemoryBlockObject : ObjectBase {
  int32_t dataSize;
  uint8_t* data;
  uint8_t bDataOwned;
};

struct ThreadObject : ObjectBase {
  uint8_t mRunning;
  uint32_t id;
};

struct SemaphoreObject : ObjectBase {
  void* semaphore;
};

struct CriticalSectionObject : ObjectBase {
  alignas(4) uint8_t record[velt::kCriticalSectionBytes];
};

struct TextEncodingObject : ObjectBase {
  int32_t base, variant, format;
  int32_t nHasEncoding, encoding;
};

struct TextConverterObject : ObjectBase {
  int32_t mSourceCodePage, mDestCodePage;
  int32_t converter;  // not used
};

static_assert(sizeof(void*) != 4 ||
                  (sizeof(ScreenObject) == velt::classlib::find("Screen")->size &&
                   sizeof(MouseCursorObject) == velt::classlib::find("MouseCursor")->size &&
                   sizeof(MemoryBlockObject) == velt::classlib::find("MemoryBlock")->size &&
                   sizeof(ThreadObject) == velt::classlib::find("Thread")->size &&
                   sizeof(SemaphoreObject) == velt::classlib::find("Semaphore")->size &&
                   sizeof(CriticalSectionObject) == velt::classlib::find("CriticalSection")->size &&
                   sizeof(TextEncodingObject) == velt::classlib::find("TextEncoding")->size &&
                   sizeof(TextConverterObject) == velt::classlib::find("TextConverter")->size),
              "compiled code allocates these classes by the sizes of the class library");

extern ObjectDefinition systemClass, resourceForkClass, screenClass, mouseCursorClass, keyboardClass, threadClass,
    semaphoreClass, criticalSectionClass, memoryBlockClass, textEncodingClass, textConverterClass;

/* Fills in and registers the classes above, once (CreateApplicationClass calls it). */
void CreateGlobalClasses();

/* The contextual-click flag: true only while a right-button mouse-down is being delivered to a
** window's or canvas's "MouseDown" handler. The window layer sets and clears it. */
extern bool gCMMClick;
/* The modifier keys of the last keyboard or mouse message: 1 Shift, 2 Control, 4 Option (Alt),
** 8 Command. The window layer keeps it. */
extern int32_t gLastModifiers;
/* Shows a new application cursor at once where the mouse is; set by the window layer (null until
** then). */
extern void (*gApplicationCursorChanged)();

namespace velt {

/* The next value of the language's random numbers; the generator seeds itself from the clock on
** first use unless seedRandom came first. The environment variable VELT_RND_SEED, when set to a
** number, is the seed of the first use instead of the clock (tests start from a known seed). */
double nextRandom();
void seedRandom(int32_t seed);

} // namespace velt

extern "C" {
/* Memory blocks; accessors raise "OutOfBoundsException" for a block of known size when the value
** would lie outside it. */
MemoryBlockObject* VELT_CDECL newMemoryBlock(int32_t size);
MemoryBlockObject* VELT_CDECL PtrToMemoryBlock(uint32_t address);
uint32_t VELT_CDECL memoryBlockGetPtr(MemoryBlockObject* block);
int32_t VELT_CDECL memoryGetLong(MemoryBlockObject* block, int32_t offset);
void VELT_CDECL memorySetLong(MemoryBlockObject* block, int32_t offset, int32_t value);
int32_t VELT_CDECL memoryGetShort(MemoryBlockObject* block, int32_t offset);
int32_t VELT_CDECL memoryGetUShort(MemoryBlockObject* block, int32_t offset);
void VELT_CDECL memorySetShort(MemoryBlockObject* block, int32_t offset, int32_t value);
int32_t VELT_CDECL memoryGetByte(MemoryBlockObject* block, int32_t offset);
void VELT_CDECL memorySetByte(MemoryBlockObject* block, int32_t offset, int32_t value);
double VELT_CDECL memoryGetSingle(MemoryBlockObject* block, int32_t offset);
void VELT_CDECL memorySetSingle(MemoryBlockObject* block, int32_t offset, double value);
stringStorage* VELT_CDECL memoryGetPString(MemoryBlockObject* block, int32_t offset);
void VELT_CDECL memorySetPString(MemoryBlockObject* block, int32_t offset, stringStorage* value);
stringStorage* VELT_CDECL memoryGetCString(MemoryBlockObject* block, int32_t offset);
void VELT_CDECL memorySetCString(MemoryBlockObject* block, int32_t offset, stringStorage* value);
MemoryBlockObject* VELT_CDECL memoryGetPtr(MemoryBlockObject* block, int32_t offset);
void VELT_CDECL memorySetPtr(MemoryBlockObject* block, int32_t offset, MemoryBlockObject* value);

/* Text encodings and converters. */
TextEncodingObject* VELT_CDECL getTextEncoding(int32_t base, int32_t variant, int32_t format);
TextEncodingObject* VELT_CDECL guessJapaneseEncoding(stringStorage* text);
TextConverterObject* VELT_CDECL getTextConverter(TextEncodingObject* source, TextEncodingObject* destination);
stringStorage* VELT_CDECL textConverterConvert(TextConverterObject* converter, stringStorage* text);

double VELT_CDECL rnd();
int32_t VELT_CDECL RuntimeRGB(int32_t red, int32_t green, int32_t blue);
}
