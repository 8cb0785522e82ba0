/* fill_methods.cpp: FillMethods (see fill_methods.h): the new records go after any methods the
** class already has, in table order, so that overloads keep the order in which lookups try them.
** Built once per class at start-up. */
#include "objects/classes/fill_methods.h"

void FillMethods(ObjectDefinition* cls, const PropertyMethod* methods, int32_t count) {
  ObjectMethod** tail = &cls->methods;
  while (*tail) tail = &(*tail)->next;
  for (int32_t i = 0; i < count; ++i) {
    auto* m = new ObjectMethod{};
    m->name = methods[i].sName;
    m->decl = methods[i];
    *tail = m;
    tail = &m->next;
  }
}
