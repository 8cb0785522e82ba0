/* string_fields.h: replacing and field splitting, built on the 0-based search InStr (letter case
** ignored). Field n of a text is what lies between the (n-1)th and the nth separator; a text that
** ends with a separator has an empty last field. */
#pragma once
#include <cstdint>

#include "library/strings/string_storage.h"

namespace velt {

/* Results are owned by the caller, as routine results are; a result that is all of text is text's
** storage with one more reference, an empty one null. */

/* text with the first, or every, occurrence of substring replaced; each search after a
** replacement starts behind the inserted text. text itself when nothing is found. */
stringStorage* replace(stringStorage* text, stringStorage* substring, stringStorage* replacement);
stringStorage* replaceAll(stringStorage* text, stringStorage* substring, stringStorage* replacement);

/* 0 for an empty text, 1 for an empty separator, otherwise one more than the separators found. */
int32_t countFields(stringStorage* text, stringStorage* separator);

/* Field item (from 1) of text; empty for an empty text or separator, item < 1 or a field that
** does not exist. nthField continues from where the calling thread's previous request on the same
** storage and separator stopped when item is not before it, so reading every field in turn takes
** one pass over the text; nthFieldUncached always walks from the start. Both give the same bytes. */
stringStorage* nthField(stringStorage* text, stringStorage* separator, int32_t item);
stringStorage* nthFieldUncached(stringStorage* text, stringStorage* separator, int32_t item);

} // namespace velt
