/* fonts.cpp: the font list: the face names the system enumerates for the screen, one per
** typeface, in its order and with its duplicates. It is read once, on first use, and kept until
** the process ends (main thread only, like everything that draws). */
#include <string>
#include <vector>

#include "library/numbers/numbers.h"
#include "objects/exceptions/exceptions.h"
#include "objects/globals/globals.h"
#include "platform/system.h"

namespace {
const std::vector<std::string>& fontList() {
  static const std::vector<std::string>* list = new std::vector<std::string>(velt::hostScreenFontNames());
  return *list;
}
} // namespace

extern "C" {

int32_t VELT_CDECL getFontCount() {
  return velt::withoutExceptions([] { return int32_t(fontList().size()); });
}

/* An index outside the list raises "OutOfBoundsException". */
stringStorage* VELT_CDECL getFontName(int32_t index) {
  int32_t count = getFontCount();
  if (index < 0 || index >= count) RaiseOutOfBoundsException();
  return velt::withoutExceptions([&] { return velt::ownedStorage(fontList()[size_t(index)]); });
}

} // extern "C"
