// String storage and the framework string: empty results, the compiled constants, length bytes,
// embedded zeros, sharing and reference counts (also across threads), substrings, copy-on-write,
// name comparison, the runtime's string routines, length guards and leaks.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "library/allocator.h"
#include "library/strings/string_routines.h"
#include "library/strings/strings.h"
#include "library/strings/upper_map.h"
#include "tests/host/failure_trap.h"

using velt::string;

namespace {

/* A string constant as the compiled application lays it out: the text block, then its record. */
struct CompiledConstant {
  // The length byte, up to ten characters and the ending zero must fit these 12 bytes. The zero
  // comes from the initializer, since the constructor copies only the characters.
  alignas(4) uint8_t block[12] = {};
  stringStorage record{};
  // The record points into this same object, so a copied or moved holder would still refer to the
  // first one's block. The count starts at 1 for the image's own reference, so balanced locks and
  // unlocks cannot bring it to zero and free memory that was not allocated. Both lengths are n,
  // while an allocated storage has an allocLength of n + 2.
  explicit CompiledConstant(const char* text) {
    int32_t n = int32_t(std::strlen(text));
    block[0] = uint8_t(n);
    std::memcpy(block + 1, text, size_t(n));
    record = {1, block, n, n};
  }
};

/* A record that claims a length far beyond its buffer; only its lengths may be looked at. */
struct ClaimedLength {
  // A well-formed text "x" for a claimed length of 1. With a larger claim, reading the text would
  // run past these four bytes.
  uint8_t bytes[4] = {1, 'x', 0, 0};
  stringStorage record;
  explicit ClaimedLength(int32_t n) : record{1, bytes, n, n} {}
};

// The length is passed along, so bytes after an embedded zero are compared too.
std::string bytesOf(const string& s) { return std::string(s.CString(), size_t(s.Length())); }

/* The storage a handle holds (it stays held by the handle). */
stringStorage* storageOf(const string& s) {
  // ExtractStringStorage hands out a reference of its own, which is given back at once so that the
  // usage counts in the tests show only the handles. The pointer is good only while some handle
  // still holds the storage; for an empty string it is null.
  stringStorage* p = s.ExtractStringStorage();
  RuntimeUnlockString(p);
  return p;
}

// Goes through the counted buffer, because construction from a C string would stop at the first
// zero.
string fromBytes(const std::string& bytes) {
  string s;
  s.ConstructFromBuffer(bytes.data(), int32_t(bytes.size()));
  return s;
}

// Runs f under a FailureTrap, where the end of the process arrives as a ProcessEnded exception. It
// must carry exit code 0 and leave exactly one report, the out-of-memory text. If f returns
// normally, that is recorded as a failure.
template <class F>
void expectOutOfMemory(const char* what, F f) {
  FailureTrap trap;
  try {
    f();
    ADD_FAILURE() << what << ": no failure";
  } catch (const ProcessEnded& e) {
    EXPECT_EQ(e.exitCode, 0) << what;
  }
  EXPECT_EQ(FailureTrap::reports(), std::vector<std::string>{velt::kOutOfMemoryText}) << what;
}

} // namespace

// An empty string has one form, the null storage, whichever way it came about. The buffer cases
// start from "Kit", so they also show that the earlier text is dropped. Positions for mid count
// from 0: position 3 of "Kit" is already past the end, and INT_MIN with count INT_MAX ends at -1,
// before the text.
TEST(StringStorage, EveryEmptyResultIsNull) {
  CompiledConstant emptyConstant("");
  string s = "Kit";
  string e(&emptyConstant.record);
  string viaBuffer = s;
  viaBuffer.ConstructFromBuffer("abc", 0);
  string viaNegative = s;
  viaNegative.ConstructFromBuffer("abc", -4);
  const unsigned char emptyPrefixed[] = {0, 'z'};
  struct Case { const char* what; string result; } cases[] = {
      {"default", string()},
      {"empty text", string("")},
      {"null text", string(static_cast<const char*>(nullptr))},
      {"null length-prefixed", string(static_cast<const unsigned char*>(nullptr))},
      {"length-prefixed of 0", string(emptyPrefixed)},
      {"empty constant", e},
      {"buffer of 0", viaBuffer},
      {"buffer of -4", viaNegative},
      {"left 0", velt::left(s, 0)},
      {"left -5", velt::left(s, -5)},
      {"right -1", velt::right(s, -1)},
      {"right of empty constant", velt::right(e, 3)},
      {"mid at length", velt::mid(s, 3)},
      {"mid far", velt::mid(s, INT_MAX)},
      {"mid count 0", velt::mid(s, 1, 0)},
      {"mid before start", velt::mid(s, -3, 3)},
      {"mid extremes", velt::mid(s, INT_MIN, INT_MAX)},
      {"mid of empty constant", velt::mid(e, 0)},
      {"empty + empty constant", string() + e},
      {"empty constant + empty constant", e + e},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.Length(), 0) << c.what;
    // The extracted reference is not released here because the expected result is null and carries
    // none.
    EXPECT_EQ(c.result.ExtractStringStorage(), nullptr) << c.what;
  }
  // The runtime routine keeps the same rule: two empty operands give null, even when both are a
  // real record of length 0.
  EXPECT_EQ(RuntimeAddString(nullptr, nullptr), nullptr);
  EXPECT_EQ(RuntimeAddString(&emptyConstant.record, &emptyConstant.record), nullptr);
  EXPECT_EQ(RuntimeAddString(nullptr, &emptyConstant.record), nullptr);
  // Still 1 although e is alive: a handle made from an empty record holds null and keeps no
  // reference to the record.
  EXPECT_EQ(emptyConstant.record.usageCount, 1);
}

TEST(StringStorage, CompiledEmptyConstantBehavesAsEmpty) {
  CompiledConstant emptyConstant("");
  {
    string e(&emptyConstant.record);
    EXPECT_EQ(e.Length(), 0);
    EXPECT_TRUE(e == "");
    EXPECT_TRUE(e == string());
    EXPECT_TRUE(string() == e);
    EXPECT_STREQ(e.CString(), "");
    // The length-prefixed view of an empty string still points at a readable byte, the length 0.
    EXPECT_EQ(static_cast<unsigned char*>(e)[0], 0);

    string x = "x";
    stringStorage* xs = storageOf(x);
    EXPECT_EQ(RuntimeAddString(&emptyConstant.record, xs), xs);
    EXPECT_EQ(RuntimeAddString(xs, &emptyConstant.record), xs);
    // One reference belongs to x and one to each of the two results. RuntimeAddString gives its
    // caller a reference even when it returns an operand's own storage, hence the two unlocks
    // below.
    EXPECT_EQ(xs->usageCount, 3);
    RuntimeUnlockString(xs);
    RuntimeUnlockString(xs);
    EXPECT_EQ(storageOf(e + x), xs);
  }
  EXPECT_EQ(emptyConstant.record.usageCount, 1);  // the image's own reference, never released
}

// The image's own reference makes the count 2 as soon as one handle exists, so a write through the
// handle finds the storage shared and copies it first. That is what keeps the constant's bytes
// unchanged.
TEST(StringStorage, CompiledConstantIsSharedAndNeverWritten) {
  CompiledConstant kit("KX9");
  {
    string s(&kit.record);
    EXPECT_EQ(storageOf(s), &kit.record);
    EXPECT_EQ(kit.record.usageCount, 2);
    s[0] = 'Q';
    EXPECT_EQ(bytesOf(s), "QX9");
    EXPECT_NE(storageOf(s), &kit.record);
    EXPECT_EQ(kit.record.usageCount, 1);
    // With the handle moved to its copy, a lock and unlock pair takes the count from 1 to 2 and
    // back, without reaching zero.
    RuntimeLockString(&kit.record);
    RuntimeUnlockString(&kit.record);
  }
  // The explicit size of 5 brings the length byte and the ending zero into the comparison.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(kit.block), 5), std::string("\3KX9\0", 5));
  EXPECT_EQ(kit.record.usageCount, 1);
}

// The first byte holds the length only up to 255 and stays at 255 beyond that, so 256, 300 and
// 70000 all show 255. The true length must be taken from actualLength.
TEST(StringStorage, LayoutAndLengthByte) {
  struct Case { int32_t length; uint8_t lengthByte; } cases[] = {
      {1, 1}, {242, 242}, {254, 254}, {255, 255}, {256, 255}, {300, 255}, {70000, 255}};
  for (const Case& c : cases) {
    std::string text(size_t(c.length), 'k');
    // A letter that changes every seventh byte makes a shifted or misplaced half show up in the
    // comparison. No byte is zero, so strlen must reach the full length.
    for (int32_t i = 0; i < c.length; i += 7) text[size_t(i)] = char('a' + i % 26);
    string direct(text.c_str());
    // For length 1 the left half is empty (1 / 2 is 0), so this join returns the right half's
    // storage; longer texts are really put together.
    string joined = string(text.substr(0, size_t(c.length / 2)).c_str()) +
                    string(text.substr(size_t(c.length / 2)).c_str());
    for (const string* s : {&direct, &joined}) {
      stringStorage* st = storageOf(*s);
      EXPECT_EQ(st->actualLength, c.length);
      // The two extra bytes are the length byte in front and the zero behind. The text starts at
      // index 1, so the zero sits at length + 1.
      EXPECT_EQ(st->allocLength, c.length + 2);
      EXPECT_EQ(st->m_stringData[0], c.lengthByte) << c.length;
      EXPECT_EQ(st->m_stringData[c.length + 1], 0) << c.length;
      EXPECT_EQ(std::strlen(s->CString()), size_t(c.length));
      EXPECT_EQ(bytesOf(*s), text);
    }
  }
}

// The leading 3 decides how much is taken: the zero inside is kept and 'z' is left out. The new
// storage puts its own ending zero where the source had 'z'.
TEST(StringStorage, LengthPrefixedConstructionAndView) {
  const unsigned char prefixed[] = {3, 'a', 0, 'c', 'z'};
  string s(prefixed);
  EXPECT_EQ(bytesOf(s), std::string("a\0c", 3));
  unsigned char* view = s;
  EXPECT_EQ(std::memcmp(view, prefixed, 4), 0);
  EXPECT_EQ(view[4], 0);
}

TEST(StringStorage, EmbeddedZeroKeepsTheFullLength) {
  string s = fromBytes(std::string("ab\0cd", 5));
  EXPECT_EQ(s.Length(), 5);
  EXPECT_STREQ(s.CString(), "ab");

  string joined = s + string("ef");
  EXPECT_EQ(bytesOf(joined), std::string("ab\0cdef", 7));
  EXPECT_EQ(bytesOf(s + '\0'), std::string("ab\0cd\0", 6));
  EXPECT_EQ(bytesOf(velt::mid(s, 1, 3)), std::string("b\0c", 3));
  EXPECT_EQ(bytesOf(velt::mid(s, 2)), std::string("\0cd", 3));
  EXPECT_EQ(bytesOf(velt::right(s, 3)), std::string("\0cd", 3));

  // Against a C string both sides end at their first zero, so this compares "ab" with "AB". Two
  // string objects compare over their full lengths, 5 against 2 in the next check, though still
  // without regard to case.
  EXPECT_TRUE(s == "AB");                          // zero-terminated views
  EXPECT_FALSE(s == string("ab"));                 // whole texts
  EXPECT_TRUE(s == fromBytes(std::string("AB\0CD", 5)));
  EXPECT_FALSE(s == fromBytes(std::string("ab\0ce", 5)));
}

// When one operand is null or of length 0, the result is the other operand's storage with one more
// reference. Two non-empty operands give a new storage with a count of 1, even when both are the
// same storage. Each round must leave the operands' counts as it found them.
TEST(StringStorage, AddStringSharesAnEmptyOperandsPartner) {
  CompiledConstant emptyConstant("");
  string a = "Snare", b = "Kick";
  stringStorage* as = storageOf(a);
  stringStorage* bs = storageOf(b);
  struct Case { stringStorage* lss; stringStorage* rss; stringStorage* shared; } cases[] = {
      {as, nullptr, as}, {nullptr, bs, bs}, {as, &emptyConstant.record, as},
      {&emptyConstant.record, bs, bs}, {as, bs, nullptr}, {bs, as, nullptr}, {as, as, nullptr},
  };
  for (const Case& c : cases) {
    stringStorage* r = RuntimeAddString(c.lss, c.rss);
    ASSERT_NE(r, nullptr);
    if (c.shared) {
      EXPECT_EQ(r, c.shared);
      EXPECT_EQ(r->usageCount, 2);
    } else {
      EXPECT_NE(r, c.lss);
      EXPECT_NE(r, c.rss);
      EXPECT_EQ(r->usageCount, 1);
      // The temporary string takes and drops a reference of its own; the caller's reference is
      // released separately below.
      EXPECT_EQ(bytesOf(string(r)), std::string(velt::stringText(c.lss)) + velt::stringText(c.rss));
    }
    RuntimeUnlockString(r);
    EXPECT_EQ(as->usageCount, 1);
    EXPECT_EQ(bs->usageCount, 1);
  }
}

// A result equal to the whole operand shares its storage, and a shorter one is a copy. A start
// before the text uses up part of the count: mid(s, -2, 3) covers positions -2 to 0, which leaves
// only "H". A count that reaches past the end is cut there, also for INT_MAX.
TEST(StringStorage, SubstringsShareWhatEqualsTheirOperand) {
  string s = "Hello, World";  // 12 bytes
  stringStorage* own = storageOf(s);
  struct Case { const char* what; string result; const char* text; bool shares; } cases[] = {
      {"left 5", velt::left(s, 5), "Hello", false},
      {"left 12", velt::left(s, 12), "Hello, World", true},
      {"left 100", velt::left(s, 100), "Hello, World", true},
      {"right 5", velt::right(s, 5), "World", false},
      {"right 12", velt::right(s, 12), "Hello, World", true},
      {"mid 7", velt::mid(s, 7), "World", false},
      {"mid 0", velt::mid(s, 0), "Hello, World", true},
      {"mid -5", velt::mid(s, -5), "Hello, World", true},
      {"mid 11", velt::mid(s, 11), "d", false},
      {"mid -2,3", velt::mid(s, -2, 3), "H", false},
      {"mid 0,12", velt::mid(s, 0, 12), "Hello, World", true},
      {"mid 0,100", velt::mid(s, 0, 100), "Hello, World", true},
      {"mid -1,INT_MAX", velt::mid(s, -1, INT_MAX), "Hello, World", true},
      {"mid 0,11", velt::mid(s, 0, 11), "Hello, Worl", false},
      {"mid 7,100", velt::mid(s, 7, 100), "World", false},
      {"mid 5,2", velt::mid(s, 5, 2), ", ", false},
      {"s + empty", s + string(), "Hello, World", true},
      {"empty + s", string() + s, "Hello, World", true},
      {"s + char", s + '!', "Hello, World!", false},
      {"empty + char", string() + '!', "!", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bytesOf(c.result), c.text) << c.what;
    // s and all the results stay alive through the loop, so equal addresses really mean shared
    // storage and not memory used again.
    EXPECT_EQ(storageOf(c.result) == own, c.shares) << c.what;
  }
}

// Four threads each take and drop references to the same two storages 200000 times. A plain,
// non-atomic count could lose updates, which would show as a final count other than 1, an early
// release or a block left over.
TEST(StringStorage, ThreadsTakeAndDropReferencesWithoutLosingAny) {
  CompiledConstant literal("KX9");
  velt::AllocatorUsage before = velt::allocatorUsage();
  {
    string shared = "Shared by every thread";
    stringStorage* st = storageOf(shared);
    auto work = [&] {
      for (int i = 0; i < 200000; ++i) {
        string copy(st);
        // Adding an empty string shares st once more, so each round holds two extra references to
        // it at the same time.
        string again = copy + string();
        RuntimeLockString(&literal.record);
        RuntimeUnlockString(&literal.record);
      }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(st->usageCount, 1);
    EXPECT_EQ(literal.record.usageCount, 1);
  }
  EXPECT_EQ(velt::allocatorUsage().blocks, before.blocks);
}

// Indexing a string whose storage has a count of 2 gives it a private copy before the byte is
// handed out. The other handle keeps the old storage, whose count falls back to 1. The next write
// finds a count of 1 and needs no copy.
TEST(StringStorage, WritingASharedStringCopiesItFirst) {
  string a = "abc";
  string b = a;
  stringStorage* shared = storageOf(a);
  EXPECT_EQ(shared->usageCount, 2);
  b[0] = 'X';
  EXPECT_EQ(bytesOf(a), "abc");
  EXPECT_EQ(bytesOf(b), "Xbc");
  EXPECT_EQ(storageOf(a), shared);
  EXPECT_EQ(shared->usageCount, 1);
  stringStorage* own = storageOf(b);
  b[2] = 'Z';  // private now: written in place
  EXPECT_EQ(storageOf(b), own);
  EXPECT_EQ(bytesOf(b), "XbZ");
  EXPECT_EQ(own->m_stringData[0], 3);
  EXPECT_EQ(own->m_stringData[4], 0);
}

// An index outside the text reports one check and yields a zero byte that lies apart from the
// buffer. In the buffer, index 2 would be the ending zero and -1 the length byte. The byte must
// read 0 again on each round although the last one stored '#' there.
TEST(StringStorage, IndexOutsideTheTextTouchesNoBuffer) {
  FailureTrap trap;
  string s = "ab";
  for (int32_t i : {2, 3, -1, INT_MAX, INT_MIN}) {
    FailureTrap::checks().clear();
    unsigned char& byte = s[i];
    EXPECT_EQ(byte, 0) << i;
    byte = '#';
    EXPECT_EQ(FailureTrap::checks().size(), 1u) << i;
  }
  EXPECT_EQ(bytesOf(s), "ab");
  EXPECT_EQ(storageOf(s)->m_stringData[3], 0);

  FailureTrap::checks().clear();
  string empty;
  unsigned char& zero = empty[0];
  EXPECT_EQ(zero, 0);
  zero = '#';
  // Index 0 of an empty string also gives a spare zero byte, but reports no check. The '#' written
  // to it must not show up in other empty strings, as the next two lines test.
  EXPECT_TRUE(FailureTrap::checks().empty());
  EXPECT_STREQ(string().CString(), "");
  EXPECT_EQ(static_cast<unsigned char*>(string())[0], 0);
}

TEST(StringStorage, HandlesOwnOneReferenceEach) {
  string a = "Tom";
  stringStorage* st = storageOf(a);
  {
    string b(st);
    string c = b;
    EXPECT_EQ(st->usageCount, 3);
    c = c;
    EXPECT_EQ(st->usageCount, 3);
    // The move passes c's reference on to d, so the count stays 3 and c is left empty.
    string d = std::move(c);
    EXPECT_EQ(c.Length(), 0);
    EXPECT_EQ(st->usageCount, 3);
    d = string("Hat");
    EXPECT_EQ(st->usageCount, 2);
    a = a;
    EXPECT_EQ(bytesOf(a), "Tom");
  }
  EXPECT_EQ(st->usageCount, 1);
  // The source lies inside the storage being replaced, so the bytes must be copied before the old
  // storage is released.
  a.ConstructFromBuffer(a.CString() + 1, 2);  // from its own text, which it then releases
  EXPECT_EQ(bytesOf(a), "om");
}

// A null source sets up the length byte and the ending zero and leaves the text for the caller to
// write. The storage has a single owner, so the bytes can be filled through &s[0].
TEST(StringStorage, ConstructFromBufferWithoutSourceLeavesBytesToFill) {
  string s = "old";
  s.ConstructFromBuffer(nullptr, 4);
  ASSERT_EQ(s.Length(), 4);
  std::memcpy(&s[0], "Ride", 4);
  EXPECT_EQ(bytesOf(s), "Ride");
  EXPECT_EQ(storageOf(s)->m_stringData[0], 4);
  EXPECT_EQ(storageOf(s)->m_stringData[5], 0);
}

// Bytes are folded before they are compared, which changes the order as well as equality: "a"
// sorts before "B" although 0x61 is above 0x42. The result is exactly -1, 0 or 1, a shorter text
// sorts before a longer one it begins, and null counts as empty. The operators must agree with
// ustrcmpi.
TEST(StringStorage, NameComparisonThroughUpperMap) {
  struct Case { const char* a; const char* b; int expected; } cases[] = {
      {"abc", "ABC", 0}, {"\x8A", "\x80", 0}, {"\xF5", "I", 0}, {"\xD8", "\xD9", 0},
      {"\xE0", "\xC0", 1}, {"a", "B", -1}, {"Zeta", "alpha", 1}, {"ab", "abc", -1},
      {"", "a", -1}, {"", "", 0}, {"x", nullptr, 1}, {"kit\x9A", "KIT\x85", 0},
  };
  for (const Case& c : cases) {
    string s(c.a);
    EXPECT_EQ(velt::ustrcmpi(c.a, c.b), c.expected) << c.a;
    EXPECT_EQ(s == c.b, c.expected == 0) << c.a;
    EXPECT_EQ(s != c.b, c.expected != 0) << c.a;
    EXPECT_EQ(s < c.b, c.expected < 0) << c.a;
    EXPECT_EQ(s <= c.b, c.expected <= 0) << c.a;
    EXPECT_EQ(s > c.b, c.expected > 0) << c.a;
    if (c.b) {
      EXPECT_EQ(s == string(c.b), c.expected == 0) << c.a;
    }
  }
}

// No folding here, so "abc" sorts after "ABC". Bytes count as unsigned: 0xE0 is above 0x7F, where
// a signed char would put it below.
TEST(StringStorage, CompareWithCaseIsPlainUnsignedBytes) {
  struct Case { const char* a; const char* b; int expected; } cases[] = {
      {"abc", "abc", 0}, {"abc", "ABC", 1}, {"A", "a", -1}, {"\xE0", "\x7F", 1},
      {"ab", "abc", -1}, {"", "", 0}, {"", nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(string(c.a).CompareWithCase(c.b), c.expected) << c.a;
}

TEST(StringStorage, LockAndUnlockOfNullDoNothing) {
  FailureTrap trap;
  velt::AllocatorUsage before = velt::allocatorUsage();
  RuntimeLockString(nullptr);
  RuntimeUnlockString(nullptr);
  EXPECT_EQ(velt::allocatorUsage().blocks, before.blocks);
  EXPECT_TRUE(FailureTrap::checks().empty());
}

// The count must stay 0 instead of going to -1, and the one report is the only effect. The record
// lives on the stack, so it could not be freed anyway.
TEST(StringStorage, ReleasingACountOfZeroIsReportedAndFreesNothing) {
  FailureTrap trap;
  ClaimedLength dead(1);
  dead.record.usageCount = 0;
  velt::AllocatorUsage before = velt::allocatorUsage();
  RuntimeUnlockString(&dead.record);
  EXPECT_EQ(FailureTrap::checks().size(), 1u);
  EXPECT_EQ(dead.record.usageCount, 0);
  EXPECT_EQ(velt::allocatorUsage().blocks, before.blocks);
}

TEST(StringStorage, LengthsBeyond32BitsRunOutOfMemoryBeforeTouchingBytes) {
  // half is 1073741824, so two of them make 2147483648, one more than an int32_t can hold. INT_MAX
  // plus one byte gives the same sum.
  ClaimedLength huge(INT_MAX), half(INT_MAX / 2 + 1), one(1);
  expectOutOfMemory("INT_MAX + 1", [&] { RuntimeAddString(&huge.record, &one.record); });
  expectOutOfMemory("1 + INT_MAX", [&] { RuntimeAddString(&one.record, &huge.record); });
  expectOutOfMemory("half + half", [&] { RuntimeAddString(&half.record, &half.record); });
  expectOutOfMemory("INT_MAX + char", [&] { string(&huge.record) + 'c'; });
  expectOutOfMemory("string + string", [&] { string(&half.record) + string(&half.record); });
  string keep = "kept";
  expectOutOfMemory("buffer of INT_MAX", [&] { keep.ConstructFromBuffer(nullptr, INT_MAX); });
  // Here the length plus its two extra bytes is exactly INT_MAX, so the sum still fits, yet the
  // request must fail in the same way.
  expectOutOfMemory("buffer of INT_MAX - 2", [&] { keep.ConstructFromBuffer(nullptr, INT_MAX - 2); });
  // A failed request leaves the old text in place, so the old storage may be let go only after the
  // new one is obtained. The counts below show that the temporary handles gave back their
  // references when the exception passed through.
  EXPECT_EQ(bytesOf(keep), "kept");
  EXPECT_EQ(huge.record.usageCount, 1);
  EXPECT_EQ(half.record.usageCount, 1);
}

TEST(StringStorage, CreatingAndDroppingLeavesNothingAllocated) {
  velt::AllocatorUsage before = velt::allocatorUsage();
  {
    string acc;
    for (int i = 0; i < 400; ++i) {
      string piece = string("Zone ") + char('0' + i % 10);
      acc = acc + piece;
      string copy = acc;
      copy[0] = 'z';
      // In the first round all three parts are empty, so parts is null and the RuntimeAddString
      // below shares the storage of piece.
      string parts = velt::left(acc, i) + velt::right(acc, i / 2) + velt::mid(acc, i / 3, i);
      stringStorage* r = RuntimeAddString(storageOf(parts), storageOf(piece));
      RuntimeLockString(r);
      RuntimeUnlockString(r);
      // The second unlock gives back the reference that came with the result; the first one
      // matches the lock.
      RuntimeUnlockString(r);
    }
    EXPECT_EQ(acc.Length(), 400 * 6);
    // While acc is alive the block count must be higher, which shows that the counter really
    // follows these strings.
    EXPECT_GT(velt::allocatorUsage().blocks, before.blocks);
  }
  EXPECT_EQ(velt::allocatorUsage().blocks, before.blocks);
  EXPECT_EQ(velt::allocatorUsage().bytes, before.bytes);
}
