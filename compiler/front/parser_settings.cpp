/* parser_settings.cpp: the Settings block, the application's settings and its first window:
**   Settings
**     Caption = "Kit Editor"                    the multiple-document frame's caption
**     MultipleDocument = False                  a multiple-document frame holds the windows
**     ThreeD = True                             controls with the three-dimensional look
**     Language = 1                              the language code (picks the fonts' character set)
**     UnhandledException = "Class %1 failed." & Chr(13) & "Bye."   %1: the exception's class
**     DefaultWindow = Window1                   opened at start (else the first window described)
**   End Settings
** A text is string literals and Chr(code) joined by "&"; an entry given twice keeps the later one. */
#include "compiler/front/parser_impl.h"

#include "library/strings/upper_map.h"

namespace velt::lang::parsing {

namespace {

enum class SettingKind : uint8_t { Text, Boolean, Integer, WindowName };

struct Setting {
  std::string_view key;
  SettingKind kind;
};

constexpr Setting kSettings[] = {
    {"Caption", SettingKind::Text},          {"MultipleDocument", SettingKind::Boolean},
    {"ThreeD", SettingKind::Boolean},        {"Language", SettingKind::Integer},
    {"UnhandledException", SettingKind::Text}, {"DefaultWindow", SettingKind::WindowName},
};

const char kKeys[] = "Caption, MultipleDocument, ThreeD, Language, UnhandledException or DefaultWindow";

} // namespace

void Parser::parseSettings() {
  SettingsDecl decl;
  decl.pos = take().pos;
  consumeLine();
  for (;;) {
    if (!nextLine() || lineKind() == LineKind::UnitStart) {
      diags_.error(decl.pos, "'Settings' has no End Settings");
      break;
    }
    if (isEndOf("Settings")) {
      closeLine(2);
      break;
    }
    guarded([&] { settingsLine(decl); });
    consumeLine();
  }
  if (!project_.settings.empty()) diags_.error(decl.pos, "a project has one Settings block");
  project_.settings.push_back(std::move(decl));
}

void Parser::settingsLine(SettingsDecl& decl) {
  Pos at = peek().pos;
  std::string key = expectName(std::string("expected a setting: ") + kKeys);
  const Setting* setting = nullptr;
  for (const Setting& s : kSettings)
    if (namesEqual(s.key, key)) setting = &s;
  if (!setting) fail(at, "'" + key + "' is not a setting: " + kKeys);
  expectSym("=", "expected '=' after '" + key + "'");
  Pos valueAt = peek().pos;
  switch (setting->kind) {
  case SettingKind::Text: {
    std::string text = settingsText();
    (setting->key == "Caption" ? decl.caption : decl.unhandledText) = std::move(text);
    if (setting->key != "Caption") decl.hasUnhandledText = true;
    break;
  }
  case SettingKind::Boolean: {
    if (!isKw(Kw::True) && !isKw(Kw::False)) fail(valueAt, key + " is True or False");
    (setting->key == "ThreeD" ? decl.threeD : decl.mdi) = take().keyword == Kw::True;
    break;
  }
  case SettingKind::Integer: {
    bool negative = acceptSym("-");
    if (peek().kind != TokKind::Int) fail(valueAt, key + " is a whole number");
    int64_t value = take().intValue;
    if (value > INT32_MAX) fail(valueAt, key + " does not fit in 32 bits");
    decl.language = int32_t(negative ? -value : value);
    break;
  }
  case SettingKind::WindowName:
    decl.defaultWindowPos = valueAt;
    decl.defaultWindow = expectName("expected the name of a window after '='");
    break;
  }
  endOfLine();
}

/* "text" or Chr(code), joined by "&"; codes 1 to 255 (a zero would end the text where it is shown). */
std::string Parser::settingsText() {
  std::string text;
  do {
    Pos at = peek().pos;
    if (peek().kind == TokKind::String) {
      text += take().text;
    } else if (isWord("Chr")) {
      take();
      expectSym("(", "expected '(' after Chr");
      if (peek().kind != TokKind::Int || peek().intValue < 1 || peek().intValue > 255)
        fail(peek().pos, "Chr takes a character code from 1 to 255 here");
      text += char(take().intValue);
      expectSym(")", "expected ')' after the character code");
    } else {
      fail(at, "a setting's text is strings and Chr(code) joined by '&'");
    }
  } while (acceptSym("&"));
  return text;
}

} // namespace velt::lang::parsing
