/* deferred.cpp: references to members of built-in and plug-in classes ("!" kind [class "!"] member),
** kept from linking until the plug-ins are loaded, then resolved and patched.
** A reference whose call sites exist but whose name resolves to nothing stops the application:
** calling it would jump to an unusable address. */
#include <string>

#include "loader/loader.h"
#include "loader/payload.h"
#include "loader/relocation.h"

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

/* Kinds M and W name methods (reader, writer), G and S properties (getter, setter). The class
** is looked up among the built-in, plug-in and plug-in control classes, and global plug-in
** methods are found by their declaration; none of those registries exist in this runtime yet,
** so every deferred name resolves to nothing for now. */
void* getPluginRoutineToc(std::string_view name) {
  velt::DeferredName parts = velt::splitDeferredName(name);
  (void)parts;
  return nullptr;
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
