// Native fonts: the character set follows the application's language code from its settings
// (the table's codes, the default set for any other), and "Geneva" maps to "MS Sans Serif" at the
// requested character height; two users of one description share one font.
#include <gtest/gtest.h>

#include <windows.h>

#include "ui/graphics.h"
#include "ui/ui_hooks.h"

using velt::ui::FontStructure;

TEST(Fonts, CharsetFollowsTheLanguage) {
  const std::pair<int32_t, uint8_t> cases[] = {{13, 128}, {21, 136}, {12, 177}, {14, 178}, {16, 161}, {19, 162},
                                               {24, 222}, {34, 204}, {0, 1},    {1, 1},     {-5, 1},   {35, 1}};
  for (auto [language, set] : cases) EXPECT_EQ(velt::ui::getWin32Charset(language), set) << language;
}

TEST(Fonts, GenevaOfTheApplicationsLanguage) {
  velt::ui::gLanguage = 34;
  FontStructure f;
  f.fontName = "Geneva";
  f.fontSize = 9;
  HFONT font = velt::ui::LockWin32Font(f);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(velt::ui::LockWin32Font(f), font);
  LOGFONTA described{};
  ASSERT_NE(GetObjectA(font, sizeof described, &described), 0);
  EXPECT_STREQ(described.lfFaceName, "MS Sans Serif");
  EXPECT_EQ(described.lfHeight, -9);
  EXPECT_EQ(described.lfCharSet, RUSSIAN_CHARSET);
  velt::ui::UnlockWin32Font(font);
  velt::ui::UnlockWin32Font(font);
  velt::ui::gLanguage = 0;
}
