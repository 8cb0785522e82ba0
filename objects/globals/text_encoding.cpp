/* text_encoding.cpp: the "TextEncoding" and "TextConverter" classes. An encoding is the language's
** (base, variant, format) triple; a converter maps both of its encodings to system code pages and
** converts through UTF-16, except between the Japanese forms, which convert by arithmetic through
** Shift_JIS (library/strings/japanese_text.h). */
#include <string>

#include "library/strings/japanese_text.h"
#include "library/numbers/numbers.h"
#include "library/strings/string_storage.h"
#include "objects/globals/globals.h"
#include "platform/code_pages.h"

namespace {

/* Code pages the system does not have, converted here. */
constexpr int32_t kEUCJP = 900000, kISO2022JP = 900001;
constexpr int32_t kShiftJIS = 932, kUTF16 = 1200;

struct BasePage {
  int32_t base, codePage;
};
constexpr BasePage kBasePages[] = {
    {0, 10000},    {1, 10001},    {6, 10006},    {7, 10007},    {35, 10081},   {37, 10079},   {518, 708},
    {1024, 437},   {1029, 737},   {1030, 775},   {1040, 850},   {1041, 851},   {1042, 852},   {1043, 855},
    {1044, 857},   {1045, 860},   {1046, 861},   {1047, 862},   {1048, 863},   {1049, 864},   {1050, 865},
    {1051, 866},   {1052, 869},   {1053, 874},   {1056, 932},   {1057, 936},   {1058, 949},   {1059, 950},
    {1280, 1252},  {1281, 1250},  {1282, 1251},  {1283, 1253},  {1284, 1254},  {1285, 1255},  {1286, 1256},
    {1287, 1257},  {1288, 1258},  {1296, 1361},  {1536, 1252},  {1585, 936},   {2080, kISO2022JP},
    {2336, kEUCJP}, {2561, 932},  {3073, 37},    {3074, 37},
};

bool isUnicodeBase(int32_t base) { return base == 256 || base == 257 || base == 259; }

/* The code page of an encoding, 0 when it has none; valid tells whether the system can use it. */
int32_t codePageOf(const TextEncodingObject* e, bool& valid) {
  if (isUnicodeBase(e->base)) {
    valid = true;
    return e->format == 1 ? 65000 : e->format == 2 ? 65001 : kUTF16;
  }
  for (const BasePage& p : kBasePages)
    if (p.base == e->base) {
      valid = p.codePage == kEUCJP || p.codePage == kISO2022JP || velt::hostCodePageInstalled(uint32_t(p.codePage));
      return p.codePage;
    }
  valid = false;
  return 0;
}

bool isJapanese(int32_t codePage) { return codePage == kShiftJIS || codePage == kEUCJP || codePage == kISO2022JP; }

std::string toShiftJIS(int32_t from, std::string_view text) {
  return from == kEUCJP ? velt::eucToShiftJIS(text) : velt::iso2022ToShiftJIS(text);
}

std::string fromShiftJIS(int32_t to, std::string_view text) {
  return to == kEUCJP ? velt::shiftJISToEUC(text) : velt::shiftJISToISO2022(text);
}

/* UTF-16 bytes in the machine's order (little-endian) and back. */
std::u16string unitsOf(std::string_view bytes) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
  return units;
}
std::string bytesOf(std::u16string_view units) {
  std::string bytes;
  for (char16_t u : units) bytes += char(u & 0xFF), bytes += char(u >> 8);
  return bytes;
}

/* The text converted, or false when it cannot be widened from the source code page. The Japanese
** forms the system lacks go through Shift_JIS on either side. */
bool convert(int32_t from, int32_t to, std::string text, std::string& out) {
  if (from == kEUCJP || from == kISO2022JP) {
    text = toShiftJIS(from, text);
    from = kShiftJIS;
  }
  if (from == to) {
    out = text;
    return true;
  }
  if (from == kShiftJIS && (to == kEUCJP || to == kISO2022JP)) {
    out = fromShiftJIS(to, text);
    return true;
  }
  std::u16string wide;
  if (from == kUTF16) wide = unitsOf(text);
  else if (!velt::hostWidenText(uint32_t(from), text, wide) || (wide.empty() && !text.empty())) return false;
  if (to == kUTF16) {
    out = bytesOf(wide);
    return true;
  }
  bool viaShiftJIS = to == kEUCJP || to == kISO2022JP;
  if (!velt::hostNarrowText(uint32_t(viaShiftJIS ? kShiftJIS : to), wide, out)) return false;
  if (viaShiftJIS) out = fromShiftJIS(to, out);
  return true;
}

} // namespace

extern "C" {

TextEncodingObject* VELT_CDECL getTextEncoding(int32_t base, int32_t variant, int32_t format) {
  TextEncodingObject* e = static_cast<TextEncodingObject*>(CreateInstance(&textEncodingClass));
  e->base = base, e->variant = variant, e->format = format;
  return e;
}

/* Nil on this platform, whatever the name. */
ObjectBase* VELT_CDECL getInternetTextEncoding(stringStorage*) { return nullptr; }
ObjectBase* VELT_CDECL getFontTextEncoding(stringStorage*) { return nullptr; }
stringStorage* VELT_CDECL textEncodingInternetName(ObjectBase*, int32_t) { return nullptr; }

int32_t VELT_CDECL textEncodingBaseGetter(TextEncodingObject* e, int32_t) { return e->base; }
int32_t VELT_CDECL textEncodingVariantGetter(TextEncodingObject* e, int32_t) { return e->variant; }
int32_t VELT_CDECL textEncodingFormatGetter(TextEncodingObject* e, int32_t) { return e->format; }

TextEncodingObject* VELT_CDECL guessJapaneseEncoding(stringStorage* text) {
  switch (velt::guessJapaneseForm({velt::stringText(text), velt::stringLength(text)})) {
    case velt::JapaneseForm::kISO2022: return getTextEncoding(2080, 0, 0);
    case velt::JapaneseForm::kEUC: return getTextEncoding(2336, 0, 0);
    case velt::JapaneseForm::kShiftJIS: return getTextEncoding(2561, 0, 0);
    default: return nullptr;
  }
}

TextConverterObject* VELT_CDECL getTextConverter(TextEncodingObject* source, TextEncodingObject* destination) {
  if (!source || !destination) return nullptr;
  bool sourceValid = false, destinationValid = false;
  int32_t from = codePageOf(source, sourceValid), to = codePageOf(destination, destinationValid);
  if (!(sourceValid && destinationValid) && from != to && !(isJapanese(from) && isJapanese(to))) return nullptr;
  TextConverterObject* c = static_cast<TextConverterObject*>(CreateInstance(&textConverterClass));
  c->mSourceCodePage = from, c->mDestCodePage = to;
  return c;
}

/* Nil when the text cannot be converted from the source code page. */
stringStorage* VELT_CDECL textConverterConvert(TextConverterObject* converter, stringStorage* text) {
  if (!text) return nullptr;
  if (converter->mSourceCodePage == converter->mDestCodePage) return velt::shareStorage(text);
  return velt::withoutExceptions([&]() -> stringStorage* {
    std::string out;
    if (!convert(converter->mSourceCodePage, converter->mDestCodePage,
                 std::string(velt::stringText(text), velt::stringLength(text)), out))
      return nullptr;
    return velt::ownedStorage(out);
  });
}

void VELT_CDECL textConverterClear(TextConverterObject*) {}

} // extern "C"
