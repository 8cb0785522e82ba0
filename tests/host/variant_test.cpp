// Variants: the class, making them from every kind of value, the type tests, which conversions are
// defined, and the conversions themselves under a locale with a decimal point and one with a
// decimal comma. Portable: runs natively and under Wine (where the raising routines are tested).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/strings/string_routines.h"
#include "objects/classes/variant.h"

namespace {

using velt::VariantTarget;

// The first member is the decimal separator, the second the grouping one. With kComma the text
// "1.234,5" therefore reads as 1234.5.
const velt::NumberSeparators kPoint{".", ","};
const velt::NumberSeparators kComma{",", "."};

/* Owns one variant for the length of a test step. */
struct Held {
  // Takes over the caller's reference without locking it, and the destructor gives it back. Pass
  // only a variant whose reference is yours to release. A null pointer may come through here too:
  // the nil row of TypeTests does that.
  explicit Held(ObjectBase* v) : variant(v) {}
  ~Held() { RuntimeUnlockObject(variant); }
  ObjectBase* variant;
};

/* A string variant of text; stringToVariant borrows its argument. */
ObjectBase* variantOf(const velt::string& text) {
  // ExtractStringStorage hands out a reference of its own and stringToVariant takes another, so
  // this one must be unlocked or the string would outlive its variant.
  stringStorage* storage = text.ExtractStringStorage();
  ObjectBase* v = stringToVariant(storage);
  RuntimeUnlockString(storage);
  return v;
}
ObjectBase* variantOfText(const char* text) { return variantOf(text); }

TEST(Variant, IsARegisteredBuiltinClass) {
  // Each test here calls this first, before it makes a variant, so it runs repeatedly when the
  // tests share a process.
  CreateApplicationClass();
  EXPECT_EQ(getIntrinsicClass("variant"), &variantClass);
  EXPECT_EQ(variantClass.objectSize, kVariantSize);
  EXPECT_TRUE(variantClass.bExternal);
  Held v(intToVariant(3));
  EXPECT_EQ(v.variant->classDef, &variantClass);
  EXPECT_EQ(v.variant->refCount, 1);
}

struct TypeCase {
  const char* what;
  // A function rather than a finished variant, so that each row's variant is made inside the loop
  // and handed straight to a Held.
  ObjectBase* (*make)();
  int32_t type;
  bool numeric, null;
};

TEST(Variant, TypeTests) {
  CreateApplicationClass();
  // The tests go by the stored type, not by the content: the string "12" is not numeric, and an
  // object variant holding no object is still type 13. Null is a real variant of type 1, while nil
  // is the absence of one, with type 0, and does not count as null.
  const TypeCase cases[] = {
      {"integer", [] { return intToVariant(-4); }, 2, true, false},
      {"double", [] { return doubleToVariant(0.5); }, 5, true, false},
      {"string", [] { return variantOfText("12"); }, 8, false, false},
      {"boolean", [] { return booleanToVariant(1); }, 11, false, false},
      {"object", [] { return objectToVariant(nullptr); }, 13, false, false},
      {"null", [] { return getNilVariant(); }, 1, false, true},
      {"nil", [] { return static_cast<ObjectBase*>(nullptr); }, 0, false, false},
  };
  for (const TypeCase& c : cases) {
    Held v(c.make());
    EXPECT_EQ(VarType(v.variant), c.type) << c.what;
    EXPECT_EQ(IsNumeric(v.variant), c.numeric) << c.what;
    EXPECT_EQ(IsNull(v.variant), c.null) << c.what;
  }
}

TEST(Variant, BooleansAreTheirLowByte) {
  CreateApplicationClass();
  // Bits above the low byte are ignored: 0x100 has low byte 0 and gives false, 0xFFFFFF01 has low
  // byte 1 and gives true. Any nonzero low byte is stored as 1, so 0x80 reads back as 1 and not as
  // 128.
  const struct {
    int32_t argument;
    bool value;
  } cases[] = {{1, true}, {0, false}, {0x100, false}, {int32_t(0xFFFFFF01), true}, {-1, true}, {0x80, true}};
  for (const auto& c : cases) {
    Held v(booleanToVariant(c.argument));
    // Reads the stored value as a full 32-bit integer, which also shows that nothing of the
    // argument's upper bytes was kept.
    EXPECT_EQ(static_cast<Variant*>(v.variant)->value<int32_t>(), c.value ? 1 : 0) << c.argument;
    EXPECT_EQ(velt::variantInteger(v.variant, kPoint), c.value ? 1 : 0) << c.argument;
  }
}

TEST(Variant, HoldsOneReferenceToItsStringOrObject) {
  CreateApplicationClass();
  stringStorage* s = velt::string("held").ExtractStringStorage();
  ObjectBase* o = getNilVariant();  // any object will do
  // Taken after o exists, so the count must come back to exactly this value once both variants are
  // gone, with o still alive.
  int32_t live = gActiveObjectCount;
  {
    Held text(stringToVariant(s));
    Held object(objectToVariant(o));
    EXPECT_EQ(s->usageCount, 2);
    EXPECT_EQ(o->refCount, 2);
    EXPECT_EQ(velt::variantObject(object.variant), o);  // borrowed
    EXPECT_EQ(o->refCount, 2);
    // The text shares the variant's storage instead of copying the characters: s is now held by
    // this test, the variant and copy, hence 3. Leaving the block drops the last two.
    velt::string copy = velt::variantText(text.variant, kPoint);
    EXPECT_EQ(s->usageCount, 3);
  }
  EXPECT_EQ(gActiveObjectCount, live);
  EXPECT_EQ(s->usageCount, 1);
  EXPECT_EQ(o->refCount, 1);
  // A null string still makes a string variant, with empty text; it does not turn into the null
  // variant.
  Held empty(stringToVariant(nullptr));
  EXPECT_EQ(VarType(empty.variant), kVariantString);
  EXPECT_EQ(velt::variantText(empty.variant, kPoint).Length(), 0);
  RuntimeUnlockString(s);
  RuntimeUnlockObject(o);
}

TEST(Variant, WhichConversionsAreDefined) {
  CreateApplicationClass();
  // These four targets stand or fall together for each kind of variant, so one flag per row covers
  // them. The object target is the reverse case, defined for object variants alone.
  const VariantTarget simple[] = {VariantTarget::kInteger, VariantTarget::kBoolean, VariantTarget::kDouble,
                                  VariantTarget::kString};
  struct Case {
    const char* what;
    ObjectBase* variant;
    bool toSimple, toObject;
  } cases[] = {
      {"integer", intToVariant(1), true, false},     {"double", doubleToVariant(1), true, false},
      {"string", variantOfText("1"), true, false},   {"boolean", booleanToVariant(1), true, false},
      {"object", objectToVariant(nullptr), false, true}, {"null", getNilVariant(), false, false},
      {"nil", nullptr, false, false},                {"unknown code", intToVariant(1), false, false},
  };
  // Row 7 is "unknown code", made as an integer and then given a type code that no other row has.
  // The index is tied to the table's order, so a row inserted above it would need this changed.
  static_cast<Variant*>(cases[7].variant)->nType = 3;
  for (const Case& c : cases) {
    for (VariantTarget t : simple) EXPECT_EQ(velt::convertible(c.variant, t), c.toSimple) << c.what;
    EXPECT_EQ(velt::convertible(c.variant, VariantTarget::kObject), c.toObject) << c.what;
    // The rows own their variants without a Held, so each is released here, after its last check.
    RuntimeUnlockObject(c.variant);
  }
}

struct ConversionCase {
  const char* what;
  ObjectBase* (*make)();
  const velt::NumberSeparators* separators;
  // Fractions are cut off towards zero, for doubles and text alike: -2.7 gives -2. A double
  // outside the 32-bit range, such as 1e10, gives INT32_MIN.
  int32_t integer;
  // A number is true when it is not zero, so 0.4 is true although its integer is 0. Text follows
  // another rule: "TRUE" and "1" are true, but "1.0" and "3.9" are false although they read as
  // nonzero numbers.
  bool boolean;
  double number;
  // Doubles are written with the row's decimal separator, and negative zero loses its sign. String
  // variants give back their text unchanged, grouping and "&h" prefix included.
  const char* text;
};

TEST(Variant, ConvertsToSimpleTypes) {
  CreateApplicationClass();
  const ConversionCase cases[] = {
      {"int", [] { return intToVariant(-42); }, &kPoint, -42, true, -42, "-42"},
      {"int 0", [] { return intToVariant(0); }, &kComma, 0, false, 0, "0"},
      {"int min", [] { return intToVariant(INT32_MIN); }, &kPoint, INT32_MIN, true, INT32_MIN, "-2147483648"},
      {"double", [] { return doubleToVariant(-2.7); }, &kPoint, -2, true, -2.7, "-2.7"},
      {"double comma", [] { return doubleToVariant(-2.7); }, &kComma, -2, true, -2.7, "-2,7"},
      {"double 0.4", [] { return doubleToVariant(0.4); }, &kComma, 0, true, 0.4, "0,4"},
      {"double zero", [] { return doubleToVariant(-0.0); }, &kPoint, 0, false, 0, "0"},
      {"double big", [] { return doubleToVariant(1e10); }, &kComma, INT32_MIN, true, 1e10, "1,0000000e+10"},
      {"text 3.9", [] { return variantOfText("3.9"); }, &kPoint, 3, false, 3.9, "3.9"},
      {"text 3,9", [] { return variantOfText("3,9"); }, &kComma, 3, false, 3.9, "3,9"},
      {"text grouped", [] { return variantOfText("1.234,5"); }, &kComma, 1234, false, 1234.5, "1.234,5"},
      {"text -2.7", [] { return variantOfText("-2.7"); }, &kPoint, -2, false, -2.7, "-2.7"},
      {"text hex", [] { return variantOfText("&hFF"); }, &kPoint, 255, false, 255, "&hFF"},
      {"text TRUE", [] { return variantOfText("TRUE"); }, &kPoint, 0, true, 0, "TRUE"},
      {"text 1", [] { return variantOfText("1"); }, &kPoint, 1, true, 1, "1"},
      {"text 1.0", [] { return variantOfText("1.0"); }, &kPoint, 1, false, 1, "1.0"},
      {"text yes", [] { return variantOfText("yes"); }, &kPoint, 0, false, 0, "yes"},
      {"text true!", [] { return variantOfText("true!"); }, &kPoint, 0, false, 0, "true!"},
      {"empty text", [] { return variantOfText(""); }, &kComma, 0, false, 0, ""},
      {"true", [] { return booleanToVariant(1); }, &kPoint, 1, true, 1, "True"},
      {"false", [] { return booleanToVariant(0); }, &kComma, 0, false, 0, "False"},
  };
  for (const ConversionCase& c : cases) {
    Held v(c.make());
    EXPECT_EQ(velt::variantInteger(v.variant, *c.separators), c.integer) << c.what;
    // Takes no separators: the truth of a text does not depend on the locale.
    EXPECT_EQ(velt::variantBoolean(v.variant), c.boolean) << c.what;
    EXPECT_DOUBLE_EQ(velt::variantDouble(v.variant, *c.separators), c.number) << c.what;
    EXPECT_STREQ(velt::variantText(v.variant, *c.separators).CString(), c.text) << c.what;
  }
}

TEST(Variant, UndefinedConversionsYieldNothing) {
  CreateApplicationClass();
  ObjectBase* target = getNilVariant();
  // The object variant holds a real object, so a result of 0 cannot come from a stored null
  // pointer. A plain 0 or empty text is also a valid result elsewhere; convertible is what tells
  // the two apart.
  ObjectBase* cases[] = {getNilVariant(), objectToVariant(target), nullptr};
  for (ObjectBase* v : cases) {
    EXPECT_EQ(velt::variantInteger(v, kPoint), 0);
    EXPECT_FALSE(velt::variantBoolean(v));
    EXPECT_EQ(velt::variantDouble(v, kPoint), 0.0);
    EXPECT_EQ(velt::variantText(v, kPoint).Length(), 0);
    RuntimeUnlockObject(v);
  }
  Held number(intToVariant(5));
  EXPECT_EQ(velt::variantObject(number.variant), nullptr);
  EXPECT_EQ(velt::variantObject(nullptr), nullptr);
  RuntimeUnlockObject(target);
}

TEST(Variant, NumbersRoundTripThroughText) {
  CreateApplicationClass();
  const double values[] = {2.5, -0.125, 1234567.5, 0.00025, 3e-7, -98765.4321, 42};
  for (const velt::NumberSeparators* separators : {&kPoint, &kComma}) {
    for (double value : values) {
      Held number(doubleToVariant(value));
      velt::string text = velt::variantText(number.variant, *separators);
      // The text must be read with the separators it was written with: 2.5 becomes "2,5" under
      // kComma.
      Held back(variantOf(text));
      EXPECT_DOUBLE_EQ(velt::variantDouble(back.variant, *separators), value)
          << text.CString() << " with " << separators->decimal;
      // The C++ cast also truncates towards zero, so -98765.4321 expects -98765. New values must
      // fit in 32 bits, or the cast itself is undefined.
      EXPECT_EQ(velt::variantInteger(back.variant, *separators), int32_t(value)) << text.CString();
    }
  }
}

} // namespace
