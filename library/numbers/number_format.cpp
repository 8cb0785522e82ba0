/* number_format.cpp: the picture formatter behind StringFormat (see number_format.h).
** The number is converted once, at the precision the picture asks for; the picture is then walked
** and each digit place takes its digit of that text, counted from the text's decimal point. */
#include "library/numbers/number_format.h"

#include <cstdint>

#include "library/numbers/numbers.h"
#include "library/strings/upper_map.h"
#include "platform/locale.h"

namespace velt {

namespace {

/* What a first pass over the picture finds; placeholders after "." or an exponent marker are
** trailing digits. */
struct Picture {
  int64_t leadingDigits = 0;
  int64_t trailingDigits = 0;
  bool bPercent = false;
  bool bCommas = false;
  bool bScientific = false;
};

Picture scanPicture(std::string_view f) {
  Picture p;
  bool trailing = false;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (c == '\\') ++i;
    else if (c == '#' || c == '0') ++(trailing ? p.trailingDigits : p.leadingDigits);
    else if (c == '.' || c == 'e' || c == 'E') trailing = true;
    p.bPercent |= c == '%';
    p.bCommas |= c == ',';
    p.bScientific |= c == 'e' || c == 'E';
  }
  return p;
}

/* The number as text: s, its fraction's trailing zeros dropped when the picture has trailing
** places; epos is the index of its exponent marker when bScientific, otherwise its length;
** sDecimalPos the index of "." or its length. */
struct Converted {
  std::string s;
  int64_t epos;
  int64_t sDecimalPos;
  bool bScientific;
};

Converted convert(double value, const Picture& p) {
  Converted c;
  c.s = p.bScientific ? lowNumToStr(value, true, int(p.trailingDigits + 1))
                      : lowNumToStr(value, false, int(p.trailingDigits));
  c.s.erase(0, c.s.find_first_not_of(' '));
  size_t e = c.s.find_first_of("eE");
  if (p.trailingDigits > 0) {
    if (p.bScientific && e != std::string::npos) {
      for (; e > 0 && c.s[e - 1] == '0'; --e) c.s.erase(e - 1, 1);
    } else {
      while (!c.s.empty() && c.s.back() == '0') c.s.pop_back();
    }
  }
  c.bScientific = p.bScientific && e != std::string::npos;
  c.epos = int64_t(c.bScientific ? e : c.s.size());
  size_t point = c.s.find('.');
  c.sDecimalPos = int64_t(point == std::string::npos ? c.s.size() : point);
  return c;
}

int64_t countFields(std::string_view text) {
  if (text.empty()) return 0;
  int64_t count = 1;
  for (char c : text) count += c == ';';
  return count;
}

/* Field item (1-based) of text split at ";"; empty past the last field. */
std::string_view nthField(std::string_view text, int64_t item) {
  for (int64_t n = 1; n < item; ++n) {
    size_t end = text.find(';');
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  return text.substr(0, text.find(';'));
}

/* The picture for value. Zero of either sign becomes +0, so that no "-" is ever written for it; a
** negative value otherwise becomes its magnitude with bNegative set, except under "Scientific". */
std::string_view choosePicture(double& value, bool& bNegative, std::string_view formatSpec) {
  if (value == 0) value = 0;
  if (namesEqual(formatSpec, "Scientific")) return "-#.000000E+";
  int64_t nCount = countFields(formatSpec);
  if (value > 0) return nthField(formatSpec, 1);
  if (value < 0) {
    bNegative = true;
    value = -value;
    return nthField(formatSpec, nCount >= 2 ? 2 : 1);
  }
  return nthField(formatSpec, nCount >= 3 ? 3 : 1);
}

/* The second pass: writes v from the picture and the converted number. Digit places after an
** exponent marker that wrote the exponent write nothing: the exponent is already there in full. */
class PictureWriter {
public:
  PictureWriter(const Picture& p, const Converted& c, double value, bool bNegative, std::string_view decimal,
                std::string_view thousands)
      : p(p), c(c), value(value), bNegative(bNegative), decimal(decimal), thousands(thousands) {}

  std::string write(std::string_view f) {
    for (size_t i = 0; i < f.size(); ++i) i += step(f[i], f.substr(i + 1));
    return v;
  }

private:
  /* Handles byte b of the picture, rest being the bytes after it; returns how many of those it used. */
  size_t step(char b, std::string_view rest) {
    switch (b) {
    case '\\':
      if (rest.empty()) return 0;
      v += rest[0];
      return 1;
    case '#': case '0': digitPlace(b); return 0;
    case '.': decimalPoint(); return 0;
    case '+': v += bNegative ? "-" : value > 0 ? "+" : ""; return 0;
    case '-': v += bNegative ? "-" : ""; return 0;
    case '%': case '(': case ')': v += b; return 0;
    case 'E': case 'e': return exponentMark(b, rest);
    default: return 0;
    }
  }

  void digitPlace(char place) {
    if (bExponentWritten) return;
    std::string_view mayComma;
    int64_t index;
    if (bFoundDecimal) {
      index = c.sDecimalPos + j + 1;
    } else if (j == 0 && p.leadingDigits < c.sDecimalPos) {
      integerDigits();
      ++j;
      return;
    } else {
      index = c.sDecimalPos - (p.leadingDigits - j);
      if (p.bCommas && j != 0 && (p.leadingDigits - j) % 3 == 0) mayComma = thousands;
    }
    if (index >= 0 && index < c.epos) {
      v += mayComma;
      v += c.s[size_t(index)];
    } else if (place == '0') {
      v += mayComma;
      v += '0';
    }
    ++j;
  }

  /* The first digit place takes the integer digits the other places cannot hold. */
  void integerDigits() {
    int64_t npos = c.sDecimalPos - p.leadingDigits + 1;
    for (int64_t l = 1; l <= npos; ++l) {
      v += c.s[size_t(l - 1)];
      if (p.bCommas && l != npos && (c.sDecimalPos - l) % 3 == 0) v += thousands;
    }
  }

  void decimalPoint() {
    if (bFoundDecimal) return;
    v += decimal;
    j = 0;
    bFoundDecimal = true;
  }

  size_t exponentMark(char mark, std::string_view rest) {
    if (!c.bScientific) return 0;
    bExponentWritten = true;
    v += mark;
    std::string_view exponent = std::string_view(c.s).substr(size_t(c.epos) + 1);
    char next = rest.empty() ? '\0' : rest[0];
    if (next == '+' && !exponent.starts_with('+') && !exponent.starts_with('-')) v += '+';
    if (next == '-' && exponent.starts_with('+')) exponent.remove_prefix(1);
    v += exponent;
    return next == '+' || next == '-' ? 1 : 0;
  }

  const Picture& p;
  const Converted& c;
  const double value;
  const bool bNegative;
  const std::string_view decimal;
  const std::string_view thousands;
  std::string v;
  int64_t j = 0;
  bool bFoundDecimal = false;
  bool bExponentWritten = false;
};

} // namespace

std::string formatNumber(double value, std::string_view formatSpec, std::string_view decimal,
                         std::string_view thousands) {
  bool bNegative = false;
  std::string_view f = choosePicture(value, bNegative, formatSpec);
  Picture p = scanPicture(f);
  if (p.bPercent) value *= 100;
  Converted c = convert(value, p);
  return PictureWriter(p, c, value, bNegative, decimal, thousands).write(f);
}

} // namespace velt

extern "C" stringStorage* StringFormat(double value, stringStorage* formatSpec) {
  return velt::withoutExceptions([&] {
    std::string_view picture(velt::stringText(formatSpec), velt::stringLength(formatSpec));
    return velt::ownedStorage(
        velt::formatNumber(value, picture, velt::localeDecimalSeparator(), velt::localeThousandsSeparator()));
  });
}
