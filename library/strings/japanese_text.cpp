/* japanese_text.cpp: conversions between the Japanese byte forms and the guess at a text's form
** (see japanese_text.h). JIS X 0208 rows and cells run from 0x21 to 0x7E; Shift_JIS packs two rows
** into one lead byte (0x81-0x9F, then 0xE0-0xEF) with trail bytes 0x40-0x7E and 0x80-0xFC. */
#include "library/strings/japanese_text.h"

#include <cstdint>

namespace velt {

namespace {

constexpr char kEsc = 0x1B;

bool in(uint8_t c, uint8_t low, uint8_t high) { return c >= low && c <= high; }
// Leads 0xF0 to 0xFC count here although rowAndCell refuses them, so that walkShiftJIS consumes
// such a character whole.
bool isLead(uint8_t c) { return in(c, 0x81, 0x9F) || in(c, 0xE0, 0xFC); }
bool isHalfWidthKana(uint8_t c) { return in(c, 0xA1, 0xDF); }

/* Row and cell to Shift_JIS. */
void appendShiftJIS(std::string& out, uint8_t row, uint8_t cell) {
  if (!in(row, 0x21, 0x7E) || !in(cell, 0x21, 0x7E)) {
    out += '?';
    return;
  }
  // Row 0x24, cell 0x22: lead is (0x25 >> 1) + 0x70 = 0x82, and the even row gives trail 0x22 +
  // 0x7E = 0xA0.
  uint8_t lead = uint8_t(((row + 1) >> 1) + 0x70);
  // Rows from 0x5F up would land on 0xA0 and above, where half-width katakana sit, so they move to
  // 0xE0-0xEF.
  if (lead >= 0xA0) lead += 0x40;
  // Odd rows take the lower trails and must step over 0x7F: cell 0x60 gives 0x7F, which becomes
  // 0x80.
  uint8_t trail = row & 1 ? uint8_t(cell + 0x1F + (cell + 0x1F >= 0x7F)) : uint8_t(cell + 0x7E);
  out += char(lead);
  out += char(trail);
}

/* Shift_JIS lead and trail (0x40-0xFC but 0x7F) to row and cell; false for the user-defined rows,
** which JIS X 0208 lacks. */
bool rowAndCell(uint8_t lead, uint8_t trail, uint8_t& row, uint8_t& cell) {
  int r = lead >= 0xE0 ? lead - 0x40 : lead;
  // Yields the odd row of the lead's pair; a trail of 0x9F or more selects the even one. For 0x82
  // 0xA0, r is 0x23, then 0x24, and c is 0xA0 - 0x7E = 0x22.
  r = (r - 0x81) * 2 + 0x21;
  int c = trail;
  if (c >= 0x9F) {
    r += 1;
    c -= 0x7E;
  } else {
    if (c >= 0x80) c -= 1;
    c -= 0x1F;
  }
  // Lead 0xEF reaches at most row 0x7E, while 0xF0 starts at 0x7F. On false, row and cell stay
  // unset.
  if (r > 0x7E) return false;
  row = uint8_t(r), cell = uint8_t(c);
  return true;
}

/* Calls pair(row, cell) for each double-byte character of Shift_JIS text, kana(byte) for each
** half-width katakana and single(byte) for everything else. */
template <class Pair, class Kana, class Single>
void walkShiftJIS(std::string_view text, Pair pair, Kana kana, Single single) {
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = uint8_t(text[i]);
    // At the end of the text trail is 0, which fails the range test, so a lone lead byte becomes
    // "?".
    uint8_t row, cell, trail = i + 1 < text.size() ? uint8_t(text[i + 1]) : 0;
    if (isLead(c) && in(trail, 0x40, 0xFC) && trail != 0x7F) {  // one character, with or without a JIS form
      if (rowAndCell(c, trail, row, cell)) pair(row, cell);
      else single('?');
      ++i;
    } else if (isHalfWidthKana(c)) {
      kana(c);
    } else if (c >= 0x80) {
      single('?');
    } else {
      single(char(c));
    }
  }
}

} // namespace

std::string eucToShiftJIS(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = uint8_t(text[i]);
    if (c < 0x80) {
      out += char(c);
    } else if (c == 0x8E && i + 1 < text.size() && isHalfWidthKana(uint8_t(text[i + 1]))) {
      // The katakana byte is the same in Shift_JIS; only the 0x8E prefix is dropped.
      out += text[++i];
    } else if (c == 0x8F) {  // JIS X 0212 has no Shift_JIS form
      // With the loop's own step this passes three bytes; if fewer remain, the loop just ends.
      i += 2;
      out += '?';
    } else if (in(c, 0xA1, 0xFE) && i + 1 < text.size()) {
      // Clearing the high bits leaves row and cell: 0xA4 0xA2 becomes 0x24 0x22. appendShiftJIS
      // turns values out of range into "?".
      appendShiftJIS(out, c & 0x7F, uint8_t(text[++i]) & 0x7F);
    } else {
      out += '?';
    }
  }
  return out;
}

std::string iso2022ToShiftJIS(std::string_view text) {
  enum { kRoman, kDouble, kKana } mode = kRoman;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = uint8_t(text[i]);
    if (c == kEsc && i + 2 < text.size()) {
      std::string_view seq = text.substr(i + 1, 2);
      if (seq == "$B" || seq == "$@") mode = kDouble;
      else if (seq == "(B" || seq == "(J") mode = kRoman;
      else if (seq == "(I") mode = kKana;
      else {
        // For an unknown sequence only ESC is copied; the bytes after it are read again under the
        // current mode.
        out += char(c);
        continue;
      }
      i += 2;
    } else if (mode == kDouble && in(c, 0x21, 0x7E) && i + 1 < text.size()) {
      appendShiftJIS(out, c, uint8_t(text[++i]));
    } else if (mode == kKana && in(c, 0x21, 0x5F)) {
      out += char(c | 0x80);
    } else {
      // Also takes bytes outside the mode's range, such as a line feed in double-byte mode, and
      // leaves the mode unchanged.
      out += char(c);
    }
  }
  return out;
}

std::string shiftJISToEUC(std::string_view text) {
  std::string out;
  // rowAndCell yields 0x21 to 0x7E for both values, so setting the high bit gives 0xA1 to 0xFE.
  walkShiftJIS(
      text, [&](uint8_t row, uint8_t cell) { out += char(row | 0x80), out += char(cell | 0x80); },
      [&](uint8_t kana) { out += char(0x8E), out += char(kana); }, [&](char c) { out += c; });
  return out;
}

std::string shiftJISToISO2022(std::string_view text) {
  enum { kRoman, kDouble, kKana } mode = kRoman;
  std::string out;
  auto enter = [&](decltype(mode) m, const char* escape) {
    // An escape is written only when the mode changes, so a run of one kind shares one escape and
    // plain ASCII gets none.
    if (mode != m) out += kEsc, out += escape, mode = m;
  };
  walkShiftJIS(
      text,
      [&](uint8_t row, uint8_t cell) {
        enter(kDouble, "$B");
        out += char(row), out += char(cell);
      },
      [&](uint8_t kana) {
        enter(kKana, "(I");
        out += char(kana & 0x7F);
      },
      [&](char c) {
        enter(kRoman, "(B");
        out += c;
      });
  // Output must end in the Roman mode it began in, so that text appended later is not read as
  // double-byte.
  enter(kRoman, "(B");
  return out;
}

JapaneseForm guessJapaneseForm(std::string_view text) {
  // kAmbiguous is provisional: the loop goes on and later bytes may still decide. Left standing,
  // it ends as kNone, like kUndecided.
  enum Verdict { kUndecided, kAmbiguous, kShift, kEuc, kIso } verdict = kUndecided;
  size_t i = 0;
  auto next = [&]() -> int { return i < text.size() ? uint8_t(text[i++]) : -1; };
  // 0x8E is left out because EUC-JP uses it as the katakana prefix.
  auto shiftOnly = [](int c) { return in(uint8_t(c), 0x81, 0x8D) || in(uint8_t(c), 0x8F, 0x9F); };
  while ((verdict == kUndecided || verdict == kAmbiguous) && i < text.size()) {
    int c = next();
    if (c == 0x1B) {
      int d = next();
      if (d == 0x24) {
        int e = next();
        if (e == 0x42 || e == 0x40) verdict = kIso;
      } else if (d == 0x4B) {
        verdict = kIso;
      }
    } else if (shiftOnly(c)) {
      verdict = kShift;
    } else if (c == 0x8E) {
      int d = next();
      if (d < 0) continue;
      // A second byte of 0xA1-0xDF fits both forms: EUC-JP katakana, or the trail of a Shift_JIS
      // character.
      if (in(uint8_t(d), 0x40, 0x7E) || in(uint8_t(d), 0x80, 0xA0) || in(uint8_t(d), 0xE0, 0xFC)) verdict = kShift;
      else if (in(uint8_t(d), 0xA1, 0xDF)) verdict = kAmbiguous;
    } else if (in(uint8_t(c), 0xA1, 0xDF)) {
      int d = next();
      if (d >= 0 && in(uint8_t(d), 0xF0, 0xFE)) {
        verdict = kEuc;
      } else if (d >= 0 && in(uint8_t(d), 0xA1, 0xDF)) {
        verdict = kAmbiguous;
      } else if (d >= 0 && in(uint8_t(d), 0xE0, 0xEF)) {
        verdict = kAmbiguous;
        // d may be an EUC-JP second byte or a Shift_JIS lead after a katakana, so this reads on
        // until a byte decides or one below 0x40 ends the run. 0xB1 0xE0 0x82 gives kShift.
        for (int b = d; b >= 0x40 && i < text.size() && verdict == kAmbiguous;) {
          b = next();
          if (shiftOnly(b)) verdict = kShift;
          else if (b == 0xFD || b == 0xFE) verdict = kEuc;
        }
      } else if (d < 0 || d <= 0x9F) {
        // EUC-JP needs a second byte of at least 0xA1, so a lower one, or the end of the text,
        // means a lone Shift_JIS katakana.
        verdict = kShift;
      }
    } else if (in(uint8_t(c), 0xF0, 0xFE)) {
      // Decides at once, so text whose first telling byte is a user-defined Shift_JIS lead
      // (0xF0-0xFC) is reported as EUC-JP.
      verdict = kEuc;
    } else if (in(uint8_t(c), 0xE0, 0xEF)) {
      int d = next();
      if (d < 0) continue;
      // Trails up to 0xA0 are too low for EUC-JP, and 0xFD and 0xFE are too high for Shift_JIS;
      // those between fit both.
      if (in(uint8_t(d), 0x40, 0x7E) || in(uint8_t(d), 0x80, 0xA0)) verdict = kShift;
      else if (d == 0xFD || d == 0xFE) verdict = kEuc;
      else if (in(uint8_t(d), 0xA1, 0xFC)) verdict = kAmbiguous;
    }
  }
  switch (verdict) {
    case kShift: return JapaneseForm::kShiftJIS;
    case kEuc: return JapaneseForm::kEUC;
    case kIso: return JapaneseForm::kISO2022;
    default: return JapaneseForm::kNone;
  }
}

} // namespace velt
