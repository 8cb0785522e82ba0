/* deferred.cpp: references to members of built-in and plug-in classes ("!" kind [class "!"] member),
** kept from linking until the plug-ins are loaded, then resolved and patched.
** A reference whose call sites exist but whose name resolves to nothing stops the application:
** calling it would jump to an unusable address. */
#include <string>

#include "library/strings/upper_map.h"
#include "loader/loader.h"
#include "loader/payload.h"
#include "loader/relocation.h"
#include "objects/objects.h"
#include "objects/plugins/plugin_registry.h"

namespace {

struct deferredCodeRelocationItem {
  deferredCodeRelocationItem* next;
  std::string name;  // without the leading "!"
  uint32_t v;        // head offset of the call-site chain
};

deferredCodeRelocationItem* gDeferredRelocationList;

} // namespace

void addDeferredCodeRelocation(std::string_view name, uint32_t head) {
  gDeferredRelocationList = new deferredCodeRelocationItem{gDeferredRelocationList, std::string(name), head};
}

/* Kinds M and W name methods (reader, writer), G and S properties (getter, setter), each looked
** up in the named class's own lists only. Without a class, M and W name a global plug-in method
** by its declaration text. */
void* getPluginRoutineToc(std::string_view name) {
  velt::DeferredName parts = velt::splitDeferredName(name);
  if (parts.className.empty() && (parts.kind == 'M' || parts.kind == 'W')) {
    for (const LoadedMethod* m = gLoadedMethods; m; m = m->mNext)
      if (velt::namesEqual(m->exportSpec.declaration, parts.member))
        return parts.kind == 'M' ? m->exportSpec.function : m->exportSpec.setterFunction;
    return nullptr;
  }
  ObjectDefinition* cls = parts.className.empty() ? nullptr : velt::findClassByName(parts.className);
  if (!cls) return nullptr;
  switch (parts.kind) {
    case 'M':
    case 'W':
      for (const ObjectMethod* m = cls->methods; m; m = m->next)
        if (velt::namesEqual(velt::textOf(m->linkSpec), parts.member))
          return parts.kind == 'M' ? m->decl.reader.toc : m->decl.writer.toc;
      return nullptr;
    case 'G':
    case 'S':
      for (const InstanceVariable* v = cls->instance; v; v = v->next)
        if (velt::namesEqual(velt::textOf(v->fieldName), parts.member))
          return parts.kind == 'G' ? reinterpret_cast<void*>(v->getter) : reinterpret_cast<void*>(v->setter);
      return nullptr;
    default:
      return nullptr;
  }
}

bool ApplyDeferredCodeRelocation(std::string& error) {
  velt::LinkImage image = velt::programImage();
  bool ok = true;
  while (deferredCodeRelocationItem* item = gDeferredRelocationList) {
    gDeferredRelocationList = item->next;
    void* target = getPluginRoutineToc(item->name);
    if (ok && item->v != 0 && !target) {
      error = velt::loadFailure("the class member !" + item->name + " could not be found");
      ok = false;
    }
    if (ok && target) ok = velt::patchCallChain(image, item->v, uint32_t(uintptr_t(target)));
    delete item;
  }
  return ok;
}
