/* date_class.h: the built-in class "Date": one moment of local wall-clock time held as a tick
** count, taken from the clock lazily on first use, and its property accessors (calendar fields,
** derived counts, locale texts and seconds since 1904-01-01 00:00:00). */
#pragma once
#include <cstdint>

#include "abi/classlib.h"
#include "objects/objects.h"

/* Instance layout shared with compiled code. ft is the local time in 100 ns ticks since
** 1601-01-01 (low word first); bInited is 0 until the object holds a time. */
struct DateObject : ObjectBase {
  uint32_t dwLowDateTime;
  uint32_t dwHighDateTime;
  uint8_t bInited;
};
inline constexpr int32_t kDateObjectSize = velt::classlib::find("Date")->size;
/* 24 header bytes, 9 of the Date's own and padding to 4-byte alignment: the size pins the layout. */
static_assert(sizeof(void*) != 4 || (alignof(DateObject) == 4 && sizeof(DateObject) == kDateObjectSize),
              "compiled code and other classes rely on the Date layout");

extern ObjectDefinition dateClass;

/* Fills in "Date" with its properties and registers it with the built-in classes, once. */
void CreateDateClass();

/* Gives a Date that holds no time yet the current local time. */
void AutoInitDate(DateObject* date);

extern "C" {
int32_t VELT_CDECL dateFieldGetter(DateObject* date, int32_t param);
void VELT_CDECL dateFieldSetter(DateObject* date, int32_t param, int32_t value);
stringStorage* VELT_CDECL dateStringGetter(DateObject* date, int32_t param);
/* Like every property accessor these receive the property's param; "TotalSeconds" has none to use. */
double VELT_CDECL dateTotalSecondsGetter(DateObject* date, int32_t param);
void VELT_CDECL dateTotalSecondsSetter(DateObject* date, int32_t param, double seconds);
}
