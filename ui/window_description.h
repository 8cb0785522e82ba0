/* window_description.h: the stored description of a window: its properties, its control records
** and its data bindings, as encoded integers and strings after a 4-byte length. The reader takes
** a description whole or refuses it with a reason, so no window is ever built from half of one;
** the writer is the one veltc uses. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velt {

struct DescribedProperty {
  std::string name, value;  // values are text, converted by the property's type
};

struct DescribedControl {
  int32_t classIndex = 0;
  std::vector<DescribedProperty> properties;  // "Name" and "Index" among them
};

struct DescribedBinding {
  int32_t source = 0, target = 0;  // ordinals in the control map's order
  std::string sourcePart, targetPart;
  int32_t bindingClass = 0;
  std::string sourceSubPart, targetSubPart;
};

struct WindowDescription {
  int32_t classIndex = 0;
  std::vector<DescribedProperty> properties;
  std::vector<DescribedControl> controls;
  std::vector<DescribedBinding> bindings;
};

/* Reads the description at data, of which available bytes may be read (the length word
** included). Refuses a length past available, counts or strings that run past the body, bytes
** left over after the bindings, negative counts, and class indexes outside 0..classCount-1
** (why says which). */
bool readWindowDescription(const uint8_t* data, uint32_t available, int32_t classCount, WindowDescription& out,
                           std::string& why);

/* The description with its length word. */
std::string writeWindowDescription(const WindowDescription& description);

/* The control index a record's "Index" property holds: -2147483648 when the control is not an
** element of a control array. */
inline constexpr int32_t kNoControlIndex = INT32_MIN;

} // namespace velt
