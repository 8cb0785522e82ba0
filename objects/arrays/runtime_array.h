/* runtime_array.h: RuntimeArray, one array of the language (any number of dimensions; Integer,
** Boolean, Single, Double, String or object elements) with the routines compiled code drives it
** through. Storage is lazy; index checks against the bounds never depend on storage. */
#pragma once
#include <cstdint>

#include "abi/array_layout.h"
#include "library/array.h"
#include "library/strings/string_storage.h"
#include "objects/objects.h"

/* One multi-index access in progress: the dimension reached and the Array there (null when none
** exists yet). Each access of a(i0, ..., ik) pushes one of these and its last index pops it, so an
** index that itself reads the same array, a(i, a(j, k)), has an access of its own. */
struct ArrayAccess {
  int32_t workingLevel;
  velt::Array* current;
};

/* usageCount: the holders compiled code counts (abi/array_layout.h). topLevel: the elements of a
** one-dimensional array, otherwise pointers to the Arrays of the next dimension (and so on down to
** the last). firstBound: the upper bound of the first dimension (lower bound 0); bounds: those of
** the others, in order. accesses: the stack of accesses in progress. */
struct RuntimeArray {
  int32_t usageCount;
  velt::Array topLevel;
  int32_t dimensions;
  int32_t firstBound;
  velt::Array bounds;
  velt::Array accesses;
};

namespace velt {

/* The work of the routines below, for each element type T (int32_t serves Integer and Boolean,
** float, double, stringStorage*, ObjectBase*). A false result means an index outside the bounds
** (or an access with more or fewer indexes than the array has dimensions): nothing was changed and
** the routine raises "OutOfBoundsException". Values read carry an added reference or lock; values
** written are borrowed and referenced or locked when stored. */
template <class T>
bool readDirect(RuntimeArray* a, int32_t index, T* value);
template <class T>
bool writeDirect(RuntimeArray* a, int32_t index, T value);
bool startAccess(RuntimeArray* a, int32_t index, bool write);
bool addAccessIndex(RuntimeArray* a, int32_t index, bool write);
template <class T>
bool readAccess(RuntimeArray* a, int32_t index, T* value);
template <class T>
bool writeAccess(RuntimeArray* a, int32_t index, T value);
template <class T>
bool insertElement(RuntimeArray* a, int32_t index, T value);
template <class T>
bool removeElement(RuntimeArray* a, int32_t index);

/* Drops one holder of a (null: nothing) and disposes of it with the last, as compiled code does;
** family says what its elements are: 0 numbers, 1 Strings, 2 objects. */
void releaseArrayHolder(RuntimeArray* a, int32_t family);

} // namespace velt

/* Routines of compiled code. A null array is a programming error: results are 0, 0.0, empty or
** nil and nothing happens. Append, Insert, Remove and Sort apply to one-dimensional arrays only
** and leave others unchanged. A bound of an array that would pass 2^31 - 1 runs out of memory. */
extern "C" {
RuntimeArray* VELT_CDECL RuntimeCreateArray();
/* Appends a dimension with upper bound hi - lo; returns its 0-based number (the level of Redim). */
int32_t VELT_CDECL RuntimeArrayCreateAddIndex(RuntimeArray* a, int32_t lo, int32_t hi);
/* The upper bound of the first dimension; -1 for an array without dimensions. */
int32_t VELT_CDECL RuntimeUBound(RuntimeArray* a);

/* Single values come in as Doubles, as every Single crosses the routine interface, and are
** narrowed when stored. */

/* One-dimensional access, index 0 ... bound. A write at or beyond the count first grows the
** storage to min(bound + 1, index + 16) elements. */
int32_t VELT_CDECL RuntimeDirectReadIntArray(RuntimeArray* a, int32_t index);
float VELT_CDECL RuntimeDirectReadSingleArray(RuntimeArray* a, int32_t index);
double VELT_CDECL RuntimeDirectReadDoubleArray(RuntimeArray* a, int32_t index);
stringStorage* VELT_CDECL RuntimeDirectReadStringArray(RuntimeArray* a, int32_t index);
ObjectBase* VELT_CDECL RuntimeDirectReadObjectArray(RuntimeArray* a, int32_t index);
void VELT_CDECL RuntimeDirectWriteIntArray(RuntimeArray* a, int32_t index, int32_t value);
void VELT_CDECL RuntimeDirectWriteSingleArray(RuntimeArray* a, int32_t index, double value);
void VELT_CDECL RuntimeDirectWriteDoubleArray(RuntimeArray* a, int32_t index, double value);
void VELT_CDECL RuntimeDirectWriteStringArray(RuntimeArray* a, int32_t index, stringStorage* value);
void VELT_CDECL RuntimeDirectWriteObjectArray(RuntimeArray* a, int32_t index, ObjectBase* value);

/* a(i0, i1, ..., ik): Start with i0, Add with each middle index, then one Read or Write with ik.
** The write forms create the inner Arrays on the path; a write grows the last one to ik + 1. */
void VELT_CDECL RuntimeArrayStartReadAccess(RuntimeArray* a, int32_t index);
void VELT_CDECL RuntimeArrayStartWriteAccess(RuntimeArray* a, int32_t index);
void VELT_CDECL RuntimeArrayAddReadIndex(RuntimeArray* a, int32_t index);
void VELT_CDECL RuntimeArrayAddWriteIndex(RuntimeArray* a, int32_t index);
int32_t VELT_CDECL RuntimeReadIntArray(RuntimeArray* a, int32_t index);
float VELT_CDECL RuntimeReadSingleArray(RuntimeArray* a, int32_t index);
double VELT_CDECL RuntimeReadDoubleArray(RuntimeArray* a, int32_t index);
stringStorage* VELT_CDECL RuntimeReadStringArray(RuntimeArray* a, int32_t index);
ObjectBase* VELT_CDECL RuntimeReadObjectArray(RuntimeArray* a, int32_t index);
void VELT_CDECL RuntimeWriteIntArray(RuntimeArray* a, int32_t index, int32_t value);
void VELT_CDECL RuntimeWriteSingleArray(RuntimeArray* a, int32_t index, double value);
void VELT_CDECL RuntimeWriteDoubleArray(RuntimeArray* a, int32_t index, double value);
void VELT_CDECL RuntimeWriteStringArray(RuntimeArray* a, int32_t index, stringStorage* value);
void VELT_CDECL RuntimeWriteObjectArray(RuntimeArray* a, int32_t index, ObjectBase* value);

/* bound + 1, the storage grown to bound + 1 elements, the value stored last. */
void VELT_CDECL RuntimeIntArrayAppend(RuntimeArray* a, int32_t value);
void VELT_CDECL RuntimeSingleArrayAppend(RuntimeArray* a, double value);
void VELT_CDECL RuntimeDoubleArrayAppend(RuntimeArray* a, double value);
void VELT_CDECL RuntimeStringArrayAppend(RuntimeArray* a, stringStorage* value);
void VELT_CDECL RuntimeObjectArrayAppend(RuntimeArray* a, ObjectBase* value);
/* index 0 ... bound + 1 (bound + 1 appends); bound + 1; later elements move up. */
void VELT_CDECL RuntimeIntArrayInsert(RuntimeArray* a, int32_t index, int32_t value);
void VELT_CDECL RuntimeSingleArrayInsert(RuntimeArray* a, int32_t index, double value);
void VELT_CDECL RuntimeDoubleArrayInsert(RuntimeArray* a, int32_t index, double value);
void VELT_CDECL RuntimeStringArrayInsert(RuntimeArray* a, int32_t index, stringStorage* value);
void VELT_CDECL RuntimeObjectArrayInsert(RuntimeArray* a, int32_t index, ObjectBase* value);
/* index 0 ... bound; the element is released and later ones move down; bound - 1. The Int form
** serves every element type without references. */
void VELT_CDECL RuntimeIntArrayRemove(RuntimeArray* a, int32_t index);
void VELT_CDECL RuntimeStringArrayRemove(RuntimeArray* a, int32_t index);
void VELT_CDECL RuntimeObjectArrayRemove(RuntimeArray* a, int32_t index);

/* Grow the storage to bound + 1 elements and sort them ascending: Integer as signed integers,
** Single and Double numerically (a <= b), String by StringStrCompare(a, b, 1) < 0. */
void VELT_CDECL RuntimeIntArraySort(RuntimeArray* a);
void VELT_CDECL RuntimeSingleArraySort(RuntimeArray* a);
void VELT_CDECL RuntimeDoubleArraySort(RuntimeArray* a);
void VELT_CDECL RuntimeStringArraySort(RuntimeArray* a);

/* The bound of dimension level becomes bound; every existing Array of that dimension keeps at
** most bound + 1 elements, what is cut off being freed or released. */
void VELT_CDECL RuntimeRedimIntArrayLevel(RuntimeArray* a, int32_t level, int32_t bound);
void VELT_CDECL RuntimeRedimStringArrayLevel(RuntimeArray* a, int32_t level, int32_t bound);
void VELT_CDECL RuntimeRedimObjectArrayLevel(RuntimeArray* a, int32_t level, int32_t bound);
/* Frees the array with every inner Array, releasing its strings or objects, whatever its count of
** holders: compiled code calls them when the last holder lets go. */
void VELT_CDECL RuntimeDisposeIntArray(RuntimeArray* a);
void VELT_CDECL RuntimeDisposeStringArray(RuntimeArray* a);
void VELT_CDECL RuntimeDisposeObjectArray(RuntimeArray* a);
}
