// The variant routines as compiled code reaches them: bound in the routine table, raising
// "typeMismatchException" into a compiled handler for conversions that are not defined, and numbers
// through text and back under the user locale of this machine.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "library/strings/string_routines.h"
#include "loader/relocentry.h"
#include "objects/accessors.h"
#include "objects/classes/variant.h"
#include "platform/locale.h"
#include "tests/target/compiled_code.h"

namespace {

ObjectBase* gCaught;

/* convert(routine, variant): a compiled routine that calls routine(variant) and returns 0, or 1
** from its handler for class index 0, leaving the caught exception in gCaught. A routine with a
** Double result leaves it on the floating-point stack, which the routine pops. */
class ConvertRoutine {
public:
  explicit ConvertRoutine(bool doubleResult) {
    using namespace velt::x86;
    Emitter e;
    velt::test::Routine r(e, 1);
    e.pushMem(EBP, 12);
    e.movRegMem(EAX, EBP, 8);
    e.callReg(EAX);
    r.marker();
    e.addRegImm(ESP, 4);
    if (doubleResult) {
      e.byte(0xDD);  // fstp st(0)
      e.byte(0xD8);
    }
    velt::test::catchingTail(e, r, 0, &gCaught);
    code_ = std::make_unique<velt::test::CodeBlock>(e.bytes());
  }
  int32_t operator()(void* routine, ObjectBase* variant) const {
    return reinterpret_cast<int32_t(__cdecl*)(void*, ObjectBase*)>(code_->entry())(routine, variant);
  }

private:
  std::unique_ptr<velt::test::CodeBlock> code_;
};

void* address(auto* routine) { return reinterpret_cast<void*>(routine); }

} // namespace

TEST(VariantRoutines, BoundInTheRoutineTable) {
  struct Case {
    const char* name;
    void* routine;
  } cases[] = {
      {"stringGetter", address(&stringGetter)},     {"stringSetter", address(&stringSetter)},
      {"objGetter", address(&objGetter)},           {"objSetter", address(&objSetter)},
      {"intToVariant", address(&intToVariant)},     {"doubleToVariant", address(&doubleToVariant)},
      {"stringToVariant", address(&stringToVariant)}, {"objectToVariant", address(&objectToVariant)},
      {"getNilVariant", address(&getNilVariant)},   {"VarType", address(&VarType)},
      {"IsNumeric", address(&IsNumeric)},           {"IsNull", address(&IsNull)},
      {"booleanToVariant", address(&booleanToVariant)}, {"variantToInt", address(&variantToInt)},
      {"variantToBoolean", address(&variantToBoolean)}, {"variantToDouble", address(&variantToDouble)},
      {"variantToString", address(&variantToString)}, {"variantToObject", address(&variantToObject)},
  };
  for (const Case& c : cases) {
    const RelocEntry* e = velt::findRelocEntry(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->code, c.routine) << c.name;
  }
}

TEST(VariantRoutines, UndefinedConversionsRaiseTypeMismatch) {
  CreateApplicationClass();
  ObjectDefinition* table[] = {&typeMismatchExceptionClass};
  ObjectDefinition** oldTable = gClassDefinitions;
  int32_t oldCount = gClassCount;
  gClassDefinitions = table;
  gClassCount = 1;

  ObjectBase* held = getNilVariant();
  ObjectBase* unknown = intToVariant(1);
  static_cast<Variant*>(unknown)->nType = 7;
  struct Source {
    const char* what;
    ObjectBase* variant;
    bool simple, object;  // whether conversions to simple types, and to objects, are defined
  } sources[] = {
      {"integer", intToVariant(3), true, false},        {"double", doubleToVariant(-2.7), true, false},
      {"boolean", booleanToVariant(1), true, false},   {"object", objectToVariant(held), false, true},
      {"null", getNilVariant(), false, false},         {"nil", nullptr, false, false},
      {"unknown code", unknown, false, false},
  };
  struct Target {
    const char* name;
    void* routine;
    bool toObject, doubleResult;
  } targets[] = {
      {"variantToInt", address(&variantToInt), false, false},
      {"variantToBoolean", address(&variantToBoolean), false, false},
      {"variantToDouble", address(&variantToDouble), false, true},
      {"variantToString", address(&variantToString), false, false},
      {"variantToObject", address(&variantToObject), true, false},
  };
  ConvertRoutine plain(false), popping(true);
  int32_t live = gActiveObjectCount;
  for (const Source& s : sources)
    for (const Target& t : targets) {
      if (t.toObject ? s.object : s.simple) continue;  // defined: tested without a handler below
      gCaught = nullptr;
      EXPECT_EQ((t.doubleResult ? popping : plain)(t.routine, s.variant), 1) << s.what << " " << t.name;
      ASSERT_NE(gCaught, nullptr) << s.what << " " << t.name;
      EXPECT_EQ(gCaught->classDef, &typeMismatchExceptionClass);
      EXPECT_EQ(gCaught->refCount, 1);  // the handler's only
      RuntimeUnlockObject(gCaught);
    }
  EXPECT_EQ(gActiveObjectCount, live);

  // The defined ones return their value without raising.
  EXPECT_EQ(variantToInt(sources[1].variant), -2);
  EXPECT_TRUE(variantToBoolean(sources[2].variant));
  EXPECT_EQ(variantToDouble(sources[0].variant), 3.0);
  stringStorage* text = variantToString(sources[2].variant);
  EXPECT_STREQ(velt::stringText(text), "True");
  RuntimeUnlockString(text);
  ObjectBase* object = variantToObject(sources[3].variant);
  EXPECT_EQ(object, held);
  EXPECT_EQ(held->refCount, 3);  // the test's, the variant's and this result's
  RuntimeUnlockObject(object);

  for (const Source& s : sources) RuntimeUnlockObject(s.variant);
  EXPECT_EQ(held->refCount, 1);
  RuntimeUnlockObject(held);
  gClassDefinitions = oldTable;
  gClassCount = oldCount;
}

TEST(VariantRoutines, NumbersRoundTripUnderTheUserLocale) {
  CreateApplicationClass();
  std::string decimal = velt::localeDecimalSeparator();
  for (double value : {2.5, -0.125, 1234567.5, 98765.4321}) {
    ObjectBase* number = doubleToVariant(value);
    stringStorage* text = variantToString(number);
    std::string written(velt::stringText(text), velt::stringLength(text));
    EXPECT_NE(written.find(decimal), std::string::npos) << written;
    ObjectBase* back = stringToVariant(text);
    EXPECT_DOUBLE_EQ(variantToDouble(back), value) << written;
    EXPECT_EQ(variantToInt(back), int32_t(value)) << written;
    RuntimeUnlockObject(back);
    RuntimeUnlockString(text);
    RuntimeUnlockObject(number);
  }
}
