// Searching, replacing and field splitting against the plain algorithm on random texts, on the
// single-byte and on a simulated double-byte system: the memchr search against a scan of every
// candidate, replaceAll against replacing one occurrence at a time, and the field cache against
// walking from the start, including separators that differ only in letter case and texts whose
// storage is freed and reused.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "library/strings/dbcs.h"
#include "library/strings/string_fields.h"
#include "library/strings/string_functions.h"
#include "platform/charset_host.h"
#include "tests/host/string_values.h"

namespace {

using velt_test::take;
using velt_test::Text;

/* Random text of up to maxLength pieces drawn from alphabet. */
std::string randomText(std::mt19937& random, const std::vector<std::string>& alphabet, size_t maxLength) {
  std::string text;
  for (size_t n = random() % (maxLength + 1); n > 0; --n) text += alphabet[random() % alphabet.size()];
  return text;
}

/* The search as a scan of every candidate offset through upperTable (single-byte systems). */
int32_t scanEveryCandidate(int32_t start, const std::string& base, const std::string& search) {
  const velt::CharTables& t = velt::charTables();
  if (base.empty()) return 0;
  if (search.empty()) return start - 1;
  for (size_t at = start < 1 ? 0 : size_t(start - 1); at + search.size() <= base.size(); ++at) {
    size_t k = 0;
    while (k < search.size() && t.upperTable[uint8_t(base[at + k])] == t.upperTable[uint8_t(search[k])]) ++k;
    if (k == search.size()) return int32_t(at + 1);
  }
  return 0;
}

/* replaceAll as one replacement at a time, each search made in the text replaced so far. */
std::string replaceOneAtATime(const std::string& text, const std::string& substring, const std::string& replacement) {
  std::string result = text;
  for (int32_t base = 0;;) {
    Text current(result), sub(substring);
    int32_t p = StringInStr(base + 1, *current, *sub) - 1;
    if (p < 0) return result;
    result = result.substr(0, size_t(p)) + replacement + result.substr(size_t(p) + substring.size());
    base = p + int32_t(replacement.size());
  }
}

const std::vector<std::string> kSingleByteAlphabet = {"a", "A", "b", "x", "X", ",", ";", " ", "\xE9", "\xC9", "\xFF", "\x9F"};
const std::vector<std::string> kSingleByteSeparators = {",", "x", "X", "ab", "Ab", ",,", "xa", "\xE9", "\x9F", ";x,"};
const std::vector<std::string> kDoubleByteAlphabet = {"a", "A", "x", ",", "\x83\x41", "\x82\x61", "\x82\xA0", "\x81\x40", "\x83"};
const std::vector<std::string> kDoubleByteSeparators = {",", "a", "A", "x,", "\x82\xA0", "\x83\x41", "A\x82\x61"};

TEST(StringSearchRandom, MemchrSearchFindsWhatEveryCandidateScanFinds) {
  std::mt19937 random(4242);
  for (int i = 0; i < 20000; ++i) {
    std::string base = randomText(random, kSingleByteAlphabet, 40);
    std::string search = randomText(random, kSingleByteAlphabet, 3);
    int32_t start = int32_t(random() % 45) - 2;
    ASSERT_EQ(StringInStr(start, *Text(base), *Text(search)), scanEveryCandidate(start, base, search))
        << start << " [" << base << "] [" << search << "]";
  }
}

/* Compares replaceAll with one replacement at a time, and every way of asking for fields with the
** uncached walk, over random lines of alphabet split by separators. */
void compareWithPlainAlgorithm(const std::vector<std::string>& alphabet, const std::vector<std::string>& separators) {
  std::mt19937 random(1999);
  for (int i = 0; i < 3000; ++i) {
    const std::string line = randomText(random, alphabet, 30), separator = separators[random() % separators.size()];
    const std::string replacement = randomText(random, alphabet, 3);
    SCOPED_TRACE("[" + line + "] [" + separator + "] [" + replacement + "]");
    Text text(line), sep(separator), rep(replacement);
    ASSERT_EQ(take(StringReplaceAll(*text, *sep, *rep)), replaceOneAtATime(line, separator, replacement));

    const int32_t count = StringCountFields(*text, *sep);
    std::vector<int32_t> items;
    for (int32_t item = -1; item <= count + 2; ++item) items.push_back(item);    // in turn
    for (int k = 0; k < 12; ++k) items.push_back(int32_t(random() % (count + 4)) - 1);  // anywhere
    items.push_back(count);
    items.push_back(count);  // the same again
    for (int32_t item : items) {
      // Another text with the same bytes, or with the separator in the other letter case, in between.
      if (random() % 4 == 0) take(StringNthField(*Text(line), *sep, item));
      if (random() % 4 == 0) take(StringNthField(*text, *Text(take(StringUCase(*sep))), item));
      const std::string plain = take(velt::nthFieldUncached(*text, *sep, item));
      ASSERT_EQ(take(StringNthField(*text, *sep, item)), plain) << item;
    }
    // Reading every field in turn gives the fields that join to the line again.
    std::string joined;
    for (int32_t item = 1; item <= count; ++item) joined += (item > 1 ? separator : "") + take(StringNthField(*text, *sep, item));
    if (line.size() == joined.size()) EXPECT_EQ(take(StringUCase(*Text(joined))), take(StringUCase(*text)));
    else ADD_FAILURE() << "fields joined: [" << joined << "]";
  }
}

TEST(StringFieldsRandom, CacheAndReplaceAllAgreeWithThePlainAlgorithm) {
  ASSERT_FALSE(velt::CheckDBCSSystem());
  compareWithPlainAlgorithm(kSingleByteAlphabet, kSingleByteSeparators);
}

TEST(StringFieldsRandom, CacheAndReplaceAllAgreeOnADoubleByteSystem) {
  velt::setHostDoubleByteSystem(true);
  velt::forgetCharTables();
  ASSERT_TRUE(velt::CheckDBCSSystem());
  compareWithPlainAlgorithm(kDoubleByteAlphabet, kDoubleByteSeparators);
  velt::setHostDoubleByteSystem(false);
  velt::forgetCharTables();
}

TEST(StringFieldsCache, FreedTextWhoseStorageIsReusedIsWalkedAfresh) {
  Text comma(",");
  stringStorage* first = Text("a,b,c").s.ExtractStringStorage();
  EXPECT_EQ(take(StringNthField(first, *comma, 2)), "b");
  RuntimeUnlockString(first);  // the cache's reference keeps it; a new text cannot take its place
  for (int i = 0; i < 4; ++i) {
    Text next("xxxx,y");
    EXPECT_EQ(take(StringNthField(*next, *comma, 2)), "y");
  }
}

TEST(StringFieldsCache, EveryFieldOfALongLineInTurn) {
  std::string line;
  const int32_t fields = 100000;
  for (int32_t i = 1; i <= fields; ++i) line += std::to_string(i) + (i < fields ? "\t" : "");
  Text text(line), tab("\t");
  ASSERT_EQ(StringCountFields(*text, *tab), fields);
  for (int32_t i = 1; i <= fields; ++i) ASSERT_EQ(take(StringNthField(*text, *tab, i)), std::to_string(i));
  EXPECT_EQ(take(StringNthField(*text, *tab, fields + 1)), "");
  EXPECT_EQ(take(StringNthField(*text, *tab, 7)), "7");
}

TEST(StringReplaceLong, EveryOccurrenceOfALongText) {
  std::string text;
  for (int i = 0; i < 50000; ++i) text += "Ab,";
  Text t(text), sub("aB,"), rep("xyz;");
  std::string all = take(StringReplaceAll(*t, *sub, *rep));
  ASSERT_EQ(all.size(), 50000u * 4);
  EXPECT_EQ(all.substr(0, 8), "xyz;xyz;");
  EXPECT_EQ(StringCountFields(*Text(all), *Text(";")), 50001);
}

} // namespace
