// Window descriptions: what veltc writes reads back whole; damaged ones are refused with a reason
// and never half read.
#include <gtest/gtest.h>

#include "ui/window_description.h"

namespace {

using velt::WindowDescription;

// The indices are chosen for the damage cases below: the window has class 3 and the binding names
// class 4, so a table of five classes is the smallest that fits. The binding joins controls 0 and
// 1, the only two described.
velt::WindowDescription sample() {
  WindowDescription d;
  d.classIndex = 3;
  d.properties = {{"Title", "Top"}, {"Left", "100"}, {"Visible", "False"}};
  d.controls = {{2, {{"Name", "Pad"}, {"Index", "0"}, {"Left", "-5"}}}, {2, {{"Name", "Pad"}, {"Index", "1"}}}};
  d.bindings = {{0, 1, "Value", "Text", 4, "", "row"}};
  return d;
}

bool read(const std::string& bytes, WindowDescription& d, std::string& why, int32_t classes = 5) {
  // The size is passed explicitly because the bytes are binary and may contain zeros.
  return velt::readWindowDescription(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), classes, d,
                                     why);
}

TEST(WindowDescription, RoundTrip) {
  std::string bytes = velt::writeWindowDescription(sample());
  WindowDescription d;
  std::string why;
  ASSERT_TRUE(read(bytes, d, why)) << why;
  EXPECT_EQ(d.classIndex, 3);
  ASSERT_EQ(d.properties.size(), 3u);
  EXPECT_EQ(d.properties[0].name, "Title");
  EXPECT_EQ(d.properties[0].value, "Top");
  ASSERT_EQ(d.controls.size(), 2u);
  EXPECT_EQ(d.controls[0].properties[2].value, "-5");
  ASSERT_EQ(d.bindings.size(), 1u);
  EXPECT_EQ(d.bindings[0].targetSubPart, "row");
  // The body as the format lays it out: property count 3, class 3, "Title" "Top" first.
  EXPECT_EQ(bytes.substr(4, 9), std::string("\x03\x03\x05Title\x03", 9));
}

TEST(WindowDescription, RefusesDamage) {
  std::string good = velt::writeWindowDescription(sample());
  std::string longer = good;
  // The length counts the body without its own four bytes, so the full size claims four too many.
  // Changing only the first byte works while the sample stays under 256 bytes.
  longer[0] = char(good.size());  // the length claims more than there is
  std::string trailing = good + "x";
  // One byte longer than good, less the four length bytes: the length is now true, and only the
  // extra "x" is wrong.
  trailing[0] = char(good.size() - 3);
  std::string hugeCount = std::string("\x02\x00\x00\x00", 4) + "\xBF\x7F";  // 8191 properties in 2 bytes
  // The writer stores the indices as given, so these descriptions are well formed apart from the
  // binding.
  auto withBinding = [](int32_t source, int32_t target) {
    WindowDescription d = sample();
    d.bindings[0].source = source;
    d.bindings[0].target = target;
    return velt::writeWindowDescription(d);
  };
  struct Case {
    std::string bytes;
    // Only the table size changes between the two rows for good: with 3 classes the window's class
    // 3 fails first, with 4 it passes and the binding's class 4 fails.
    int32_t classes;
    const char* why;
  } cases[] = {
      {good.substr(0, 3), 5, "its length is cut off"},
      {longer, 5, "its length runs past the data"},
      {trailing, 5, "1 bytes follow its last record"},
      {good, 3, "the class index 3 of the window is outside the class table"},
      {good, 4, "binding record 1 names a class outside the class table"},
      {withBinding(0, 2), 5, "binding record 1 names a control that is not described"},
      {withBinding(-1, 1), 5, "binding record 1 names a control that is not described"},
      {hugeCount, 5, "its count of window properties (8191) is impossible"},
  };
  for (const Case& c : cases) {
    WindowDescription d;
    std::string why;
    EXPECT_FALSE(read(c.bytes, d, why, c.classes));
    EXPECT_EQ(why, c.why);
  }
  // Cut anywhere inside the body: always refused.
  for (size_t n = 5; n < good.size(); ++n) {
    std::string cut = good.substr(0, n);
    // Makes the length agree with the cut, so the refusal has to come from reading the records.
    // For n = 5 the body is a single byte.
    cut[0] = char(n - 4);
    WindowDescription d;
    std::string why;
    EXPECT_FALSE(read(cut, d, why)) << n;
  }
}

} // namespace
