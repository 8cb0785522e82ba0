/* fill_methods.h: the methods of a built-in class, built from a static table of declarations: one
** ObjectMethod per entry, named from sName with the entry copied as its declaration. The records
** live as long as the process. */
#pragma once
#include <cstdint>

#include "objects/objects.h"

/* Appends to cls->methods one ObjectMethod per entry, in table order. */
void FillMethods(ObjectDefinition* cls, const PropertyMethod* methods, int32_t count);
