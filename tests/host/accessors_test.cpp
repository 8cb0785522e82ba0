// The generic property accessors on an instance of a class made in the test (field widths, sign
// extension, neighbouring bytes left alone, reference counts of string and object fields) and the
// simple property types with their text conversions. Portable: runs natively and under Wine.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "library/strings/string_routines.h"
#include "objects/accessors.h"

namespace {

/* A class with 16 bytes of fields after the header: offsets 24 to 39 of the 32-bit layout. */
constexpr int32_t kFieldsEnd = 40;

// The class definition is built once, on the first call, and shared by every holder; each call
// makes a new instance. The caller owns one reference and gives it back with RuntimeUnlockObject.
// The definition gets only a name and a size, so the tests choose their own offsets in it and
// empty string and object fields by hand.
ObjectBase* newHolder() {
  static ObjectDefinition* cls = [] {
    ObjectDefinition* c = newObjectDefinition();
    c->className = "AccessorHolder";
    c->objectSize = kFieldsEnd;
    return c;
  }();
  return CreateInstance(cls);
}

/* The field bytes of an instance, in the host layout. */
unsigned char* fieldBytes(ObjectBase* o) { return velt::fieldAt<unsigned char>(o, kObjectHeaderSize); }
// Offsets are stated for 4-byte pointers, so the 16 field bytes are scaled by the host's pointer
// size: 16 on a 32-bit build, 32 on a 64-bit one.
size_t fieldByteCount() { return size_t(kFieldsEnd - kObjectHeaderSize) * (sizeof(void*) / 4); }

std::string textOf(stringStorage* s) { return {velt::stringText(s), velt::stringLength(s)}; }

struct ScalarCase {
  int32_t (*getter)(ObjectBase*, int32_t);
  void (*setter)(ObjectBase*, int32_t, int32_t);
  int32_t offset;
  int32_t stored;  // passed to the setter
  int32_t read;    // what the getter gives back
  size_t width;    // bytes the setter may change
};

// Values wider than the field are cut to its low bytes and then sign-extended by the getter:
// 0x12345 through the short setter reads back as 0x2345, 0xFFFE as -2, and 0xFF through the
// boolean pair as -1 rather than 1. Offsets such as 26, 30 and 33 place a field inside a word,
// where a write that is too wide would spill into its neighbours.
TEST(Accessors, ScalarFieldsByOffset) {
  const ScalarCase cases[] = {
      {intGetter, intSetter, 24, 0x12345678, 0x12345678, 4},
      {intGetter, intSetter, 24, -7, -7, 4},
      {intGetter, intSetter, 36, INT32_MIN, INT32_MIN, 4},
      {shortGetter, shortSetter, 28, 0x12345, 0x2345, 2},
      {shortGetter, shortSetter, 30, 0xFFFE, -2, 2},
      {shortGetter, shortSetter, 26, -32768, -32768, 2},
      {boolGetter, boolSetter, 33, 0xFF, -1, 1},
      {boolGetter, boolSetter, 32, 0x101, 1, 1},
      {boolGetter, boolSetter, 35, 0x7F, 0x7F, 1},
  };
  ObjectBase* o = newHolder();
  for (const ScalarCase& c : cases) {
    // Refilled for each case, so the pattern is intact everywhere except where this one setter
    // wrote.
    std::memset(fieldBytes(o), 0xA5, fieldByteCount());
    c.setter(o, c.offset, c.stored);
    EXPECT_EQ(c.getter(o, c.offset), c.read) << c.offset;
    unsigned char* field = velt::fieldAt<unsigned char>(o, c.offset);
    for (size_t i = 0; i < fieldByteCount(); ++i) {
      unsigned char* b = fieldBytes(o) + i;
      if (b < field || b >= field + c.width) {
        EXPECT_EQ(*b, 0xA5) << c.offset << " byte " << i;
      }
    }
  }
  RuntimeUnlockObject(o);
}

TEST(Accessors, FirstWordAfterTheHeader) {
  ObjectBase* o = newHolder();
  intSetter(o, kObjectHeaderSize, 99);
  // Read through sizeof(ObjectBase) instead of an accessor, which proves that the 32-bit offset
  // maps to the first byte after the host's own header.
  EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(o) + sizeof(ObjectBase)), 99);
  EXPECT_EQ(o->mContainerIndex, 0);  // the header's last field is not touched
  EXPECT_EQ(intGetter(o, kObjectHeaderSize), 99);
  RuntimeUnlockObject(o);
}

TEST(Accessors, StringFieldsHoldOneReference) {
  ObjectBase* o = newHolder();
  const int32_t at = 28;
  // Extracting the storage leaves the test holding one reference to each string, which is why a
  // string the field does not hold counts 1 below.
  stringStorage* a = velt::string("alpha").ExtractStringStorage();
  stringStorage* b = velt::string("beta").ExtractStringStorage();
  EXPECT_EQ(stringGetter(o, at), nullptr);  // a zeroed field is the empty string

  // The steps run in order on one field. Storing a raises its count to 2, and storing a again must
  // leave it at 2; storing b gives a's reference back, and null releases b without taking
  // anything.
  struct Step {
    stringStorage* assigned;
    int32_t countA, countB;  // the test's own reference included
  } steps[] = {{a, 2, 1}, {a, 2, 1} /* the value the field holds */, {b, 1, 2}, {nullptr, 1, 1}, {b, 1, 2}};
  for (const Step& s : steps) {
    stringSetter(o, at, s.assigned);
    EXPECT_EQ(a->usageCount, s.countA);
    EXPECT_EQ(b->usageCount, s.countB);
    stringStorage* read = stringGetter(o, at);
    EXPECT_EQ(read, s.assigned);
    if (read) {
      // The getter adds a reference for its caller, so a stored string counts 3 here: the test's,
      // the field's and this one. It is released before the next step, or the later counts would
      // be off by one.
      EXPECT_EQ(read->usageCount, (read == a ? s.countA : s.countB) + 1);
      RuntimeUnlockString(read);
    }
  }
  // The last step left b in the field. Looking at the slot directly takes no reference.
  EXPECT_EQ(textOf(*velt::fieldAt<stringStorage*>(o, at)), "beta");
  RuntimeUnlockString(a);

  // Emptying the field first returns its reference, so the test's own is the last one on b.
  stringSetter(o, at, nullptr);
  RuntimeUnlockString(b);
  RuntimeUnlockObject(o);
}

TEST(Accessors, ObjectFieldsHoldOneReference) {
  ObjectBase* o = newHolder();
  ObjectBase* x = newHolder();
  ObjectBase* y = newHolder();
  const int32_t at = 32;
  // The same sequence as for strings, with the counts read from the object headers.
  struct Step {
    ObjectBase* assigned;
    int32_t countX, countY;
  } steps[] = {{x, 2, 1}, {x, 2, 1}, {y, 1, 2}, {nullptr, 1, 1}, {x, 2, 1}};
  for (const Step& s : steps) {
    objSetter(o, at, s.assigned);
    EXPECT_EQ(x->refCount, s.countX);
    EXPECT_EQ(y->refCount, s.countY);
    ObjectBase* read = objGetter(o, at);
    EXPECT_EQ(read, s.assigned);
    if (read) {
      EXPECT_EQ(read->refCount, (read == x ? s.countX : s.countY) + 1);
    }
    // Also reached with null in the fourth step, which the release has to accept.
    RuntimeUnlockObject(read);
  }
  // Taken while all three holders exist, so the checks below see only what happens to x.
  int32_t live = gActiveObjectCount;
  RuntimeUnlockObject(x);  // the field's reference keeps x
  EXPECT_EQ(gActiveObjectCount, live);
  // The getter raises x to 2 and storing the object already held changes nothing, so one surplus
  // reference remains for the test to release.
  objSetter(o, at, objGetter(o, at));  // the getter's reference is the caller's
  EXPECT_EQ(x->refCount, 2);
  RuntimeUnlockObject(x);
  objSetter(o, at, nullptr);  // releases x's last reference
  EXPECT_EQ(gActiveObjectCount, live - 1);
  RuntimeUnlockObject(y);
  RuntimeUnlockObject(o);
}

struct IntTextCase {
  const char* text;
  int32_t value;
};

// Digits are collected and other characters skipped, so "1a2" gives 12. A minus counts only before
// the first digit: "-12x3" is -123, but "1-2" is 12. Too large a number wraps at 32 bits:
// 4294967297 is 2^32 + 1 and gives 1. Colours use the same decimal rules, not hexadecimal.
TEST(PropertyTypes, IntegerAndColourFromText) {
  const IntTextCase cases[] = {
      {"1a2", 12},       {"-12x3", -123},   {"", 0},           {"-", 0},
      {"1-2", 12},       {" 42 ", 42},      {"--5", -5},       {"+7", 7},
      {"2147483647", INT32_MAX},            {"-2147483648", INT32_MIN},
      {"4294967297", 1}, {"16744448", 0xFF8000},
  };
  for (PropertyType* type : {&integerType, &colourType})
    for (const IntTextCase& c : cases) {
      // A start value that no case expects shows up a conversion that reports success without
      // storing a result.
      PropertyValue value = 77;
      EXPECT_TRUE(type->prop_fromstring(c.text, &value)) << c.text;
      EXPECT_EQ(int32_t(value), c.value) << type->typeName << " " << c.text;
    }
}

TEST(PropertyTypes, IntegerAndColourToTextAndBack) {
  for (PropertyType* type : {&integerType, &colourType})
    for (int32_t v : {0, 5, -5, 0xFF8000, INT32_MAX, INT32_MIN}) {
      velt::string text = type->prop_tostring(v);
      EXPECT_EQ(std::string(text.CString()), std::to_string(v));
      PropertyValue back = 0;
      type->prop_fromstring(text, &back);
      EXPECT_EQ(int32_t(back), v) << type->typeName;
    }
}

struct BooleanTextCase {
  const char* text;
  int32_t value;
};

// Only the whole word, in any letter case, gives 1; there is no trimming and no prefix match.
// Other text is not an error: the conversion still returns true and stores 0.
TEST(PropertyTypes, BooleanText) {
  const BooleanTextCase fromText[] = {
      {"True", 1}, {"TRUE", 1}, {"true", 1}, {"tRuE", 1}, {"True ", 0}, {" True", 0},
      {"Tru", 0},  {"1", 0},    {"False", 0}, {"", 0},    {"Truex", 0},
  };
  for (const BooleanTextCase& c : fromText) {
    PropertyValue value = 77;
    EXPECT_TRUE(booleanType.prop_fromstring(c.text, &value));
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
  // Any non-zero value becomes "True". 0x100 has a zero low byte, so it would come out as "False"
  // if the value were narrowed to a byte first.
  const BooleanTextCase toText[] = {{"True", 1}, {"True", -1}, {"True", 0x100}, {"False", 0}};
  for (const BooleanTextCase& c : toText)
    EXPECT_STREQ(booleanType.prop_tostring(c.value).CString(), c.text) << c.value;
}

// A string property value is the storage pointer itself, so the counts follow each holder: the
// test has 1, the converted text shares the storage and makes 2, and the value read back makes 3.
TEST(PropertyTypes, StringsAreReferenced) {
  stringStorage* s = velt::string("text").ExtractStringStorage();
  auto value = reinterpret_cast<PropertyValue>(s);
  stringType.prop_lock(value);
  EXPECT_EQ(s->usageCount, 2);
  stringType.prop_unlock(value);
  EXPECT_EQ(s->usageCount, 1);
  stringType.prop_lock(0);  // the empty string
  stringType.prop_unlock(0);
  {
    velt::string text = stringType.prop_tostring(value);
    EXPECT_EQ(s->usageCount, 2);
    EXPECT_STREQ(text.CString(), "text");
    PropertyValue copy = 0;
    EXPECT_TRUE(stringType.prop_fromstring(text, &copy));
    EXPECT_EQ(copy, value);  // the same storage, with a reference of its own
    EXPECT_EQ(s->usageCount, 3);
    // A PropertyValue is a plain integer and releases nothing by itself, so its reference must be
    // returned through the type. The text's reference goes at the end of the block.
    stringType.prop_unlock(copy);
  }
  EXPECT_EQ(s->usageCount, 1);
  PropertyValue empty = 77;
  EXPECT_TRUE(stringType.prop_fromstring(velt::string(), &empty));
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(stringType.prop_tostring(0).Length(), 0);
  RuntimeUnlockString(s);
}

// Single, Double and Form carry null text conversions, and every type but String has null lock and
// unlock functions, so code that handles types generically must test these pointers before calling
// them.
TEST(PropertyTypes, Descriptors) {
  struct Case {
    PropertyType* type;
    const char* name;
    bool hasText, hasReference;
  } cases[] = {
      {&stringType, "String", true, true},   {&integerType, "Integer", true, false},
      {&booleanType, "Boolean", true, false}, {&colourType, "Color", true, false},
      {&singleType, "Single", false, false},  {&doubleType, "Double", false, false},
      {&formType, "Form", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type->nTypeType, kSimpleType) << c.name;
    EXPECT_STREQ(c.type->typeName, c.name);
    EXPECT_EQ(c.type->prop_tostring != nullptr, c.hasText) << c.name;
    EXPECT_EQ(c.type->prop_fromstring != nullptr, c.hasText) << c.name;
    EXPECT_EQ(c.type->prop_lock != nullptr, c.hasReference) << c.name;
    EXPECT_EQ(c.type->prop_unlock != nullptr, c.hasReference) << c.name;
  }
}

} // namespace
