// The array, compact Boolean array and collection routines as compiled code reaches them: bound in
// the routine table, raising "OutOfBoundsException" into a compiled handler for every index outside
// the bounds with nothing changed or referenced, and a nested access of one array through the
// routines themselves.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "library/fast_bool_array.h"
#include "library/strings/string_routines.h"
#include "loader/relocentry.h"
#include "objects/classes/collection_class.h"
#include "objects/arrays/runtime_array.h"
#include "objects/classes/variant.h"
#include "tests/target/compiled_code.h"

namespace {

// The compiled handler writes this variable by its absolute address, so it needs static storage.
// It then holds one reference to the exception, which expectRaise gives back before setting it to
// null.
ObjectBase* gCaught;

/* call(routine, a0, a1, a2, a3): a compiled routine that pushes the first argCount words and calls
** routine, returning 0, or 1 from its handler for class index 0 with the exception in gCaught. A
** routine with a floating-point result leaves it on the FPU stack, which this one pops. */
class CallRoutine {
public:
  // The built routine finds the target routine at EBP + 8 and a0 at EBP + 12, with each further
  // argument 4 bytes higher.
  CallRoutine(int argCount, bool floatResult) {
    using namespace velt::x86;
    Emitter e;
    velt::test::Routine r(e, 1);
    // Arguments are pushed last first, as cdecl requires. With argCount 2 the words at EBP + 16
    // and EBP + 12 go on in that order, leaving a0 on top as the first parameter.
    for (int i = argCount - 1; i >= 0; --i) e.pushMem(EBP, 12 + 4 * i);
    e.movRegMem(EAX, EBP, 8);
    e.callReg(EAX);
    // The marker has to follow the call and precede the tail, because catchingTail expects a call
    // and its marker before it.
    r.marker();
    // Under cdecl the caller removes the arguments, 4 bytes for each word pushed.
    e.addRegImm(ESP, 4 * argCount);
    // This pop lies on the normal return path; a raise goes to the handler instead. Without it
    // each successful read would leave a value on the eight-register FPU stack.
    if (floatResult) {
      e.byte(0xDD);  // fstp st(0)
      e.byte(0xD8);
    }
    // Index 0 is looked up in gClassDefinitions when an exception is raised, so a call expected to
    // raise needs the table that BoundsTest installs.
    velt::test::catchingTail(e, r, 0, &gCaught);
    code_ = std::make_unique<velt::test::CodeBlock>(e.bytes());
  }
  // All four words are always passed, but the built routine forwards just the first argCount of
  // them, so the zero defaults do not reach a shorter routine.
  int32_t operator()(void* routine, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0) const {
    using Entry = int32_t(__cdecl*)(void*, uint32_t, uint32_t, uint32_t, uint32_t);
    return reinterpret_cast<Entry>(code_->entry())(routine, a0, a1, a2, a3);
  }

private:
  // Created at the end of the constructor, once all bytes are emitted, since a CodeBlock copies
  // its bytes when built and cannot itself be copied.
  std::unique_ptr<velt::test::CodeBlock> code_;
};

template <class F>
void* address(F* routine) {
  return reinterpret_cast<void*>(routine);
}
// Nothing is lost by keeping 32 bits, because the emitted code and the routines it calls use
// 32-bit pointers.
uint32_t word(const void* p) { return uint32_t(uintptr_t(p)); }
// The bit pattern is kept, so -1 travels as 0xFFFFFFFF and arrives as -1 in a routine taking
// int32_t.
uint32_t word(int32_t v) { return uint32_t(v); }

/* Installs a class table whose index 0 is "OutOfBoundsException" for the handlers. */
class BoundsTest : public ::testing::Test {
protected:
  // The globals are saved after CreateApplicationClass has run, so TearDown restores whatever that
  // call left in them.
  void SetUp() override {
    CreateApplicationClass();
    oldTable_ = gClassDefinitions;
    oldCount_ = gClassCount;
    gClassDefinitions = table_;
    gClassCount = 1;
  }
  // The installed table is a member of the fixture and dies with it, so the globals must stop
  // pointing at it here.
  void TearDown() override {
    gClassDefinitions = oldTable_;
    gClassCount = oldCount_;
  }
  /* Expects the call to raise "OutOfBoundsException" and releases the caught exception. */
  void expectRaise(int32_t result, const char* what) {
    EXPECT_EQ(result, 1) << what;
    // A failed ASSERT leaves just this helper, not the calling test; it keeps the lines below from
    // reading a null exception.
    ASSERT_NE(gCaught, nullptr) << what;
    EXPECT_EQ(gCaught->classDef, &outOfBoundsExceptionClass) << what;
    // A count of 1 means the handler's reference is the last one, so the unlock below ends the
    // exception's life.
    EXPECT_EQ(gCaught->refCount, 1) << what;
    RuntimeUnlockObject(gCaught);
    // Cleared so that a later call that does not raise cannot pass on an old exception.
    gCaught = nullptr;
  }

private:
  ObjectDefinition* table_[1] = {&outOfBoundsExceptionClass};
  ObjectDefinition** oldTable_ = nullptr;
  int32_t oldCount_ = 0;
};

// Compares addresses as well as names, so an entry that exists but is bound to another routine
// fails too.
TEST(ArrayRoutines, BoundInTheRoutineTable) {
  struct Case {
    const char* name;
    void* routine;
  } cases[] = {
      {"RuntimeCreateArray", address(RuntimeCreateArray)},
      {"RuntimeArrayCreateAddIndex", address(RuntimeArrayCreateAddIndex)},
      {"RuntimeUBound", address(RuntimeUBound)},
      {"RuntimeDirectReadIntArray", address(RuntimeDirectReadIntArray)},
      {"RuntimeDirectReadSingleArray", address(RuntimeDirectReadSingleArray)},
      {"RuntimeDirectReadDoubleArray", address(RuntimeDirectReadDoubleArray)},
      {"RuntimeDirectReadStringArray", address(RuntimeDirectReadStringArray)},
      {"RuntimeDirectReadObjectArray", address(RuntimeDirectReadObjectArray)},
      {"RuntimeDirectWriteIntArray", address(RuntimeDirectWriteIntArray)},
      {"RuntimeDirectWriteSingleArray", address(RuntimeDirectWriteSingleArray)},
      {"RuntimeDirectWriteDoubleArray", address(RuntimeDirectWriteDoubleArray)},
      {"RuntimeDirectWriteStringArray", address(RuntimeDirectWriteStringArray)},
      {"RuntimeDirectWriteObjectArray", address(RuntimeDirectWriteObjectArray)},
      {"RuntimeArrayStartReadAccess", address(RuntimeArrayStartReadAccess)},
      {"RuntimeArrayStartWriteAccess", address(RuntimeArrayStartWriteAccess)},
      {"RuntimeArrayAddReadIndex", address(RuntimeArrayAddReadIndex)},
      {"RuntimeArrayAddWriteIndex", address(RuntimeArrayAddWriteIndex)},
      {"RuntimeReadIntArray", address(RuntimeReadIntArray)},
      {"RuntimeReadSingleArray", address(RuntimeReadSingleArray)},
      {"RuntimeReadDoubleArray", address(RuntimeReadDoubleArray)},
      {"RuntimeReadStringArray", address(RuntimeReadStringArray)},
      {"RuntimeReadObjectArray", address(RuntimeReadObjectArray)},
      {"RuntimeWriteIntArray", address(RuntimeWriteIntArray)},
      {"RuntimeWriteSingleArray", address(RuntimeWriteSingleArray)},
      {"RuntimeWriteDoubleArray", address(RuntimeWriteDoubleArray)},
      {"RuntimeWriteStringArray", address(RuntimeWriteStringArray)},
      {"RuntimeWriteObjectArray", address(RuntimeWriteObjectArray)},
      {"RuntimeIntArrayAppend", address(RuntimeIntArrayAppend)},
      {"RuntimeSingleArrayAppend", address(RuntimeSingleArrayAppend)},
      {"RuntimeDoubleArrayAppend", address(RuntimeDoubleArrayAppend)},
      {"RuntimeStringArrayAppend", address(RuntimeStringArrayAppend)},
      {"RuntimeObjectArrayAppend", address(RuntimeObjectArrayAppend)},
      {"RuntimeIntArrayInsert", address(RuntimeIntArrayInsert)},
      {"RuntimeSingleArrayInsert", address(RuntimeSingleArrayInsert)},
      {"RuntimeDoubleArrayInsert", address(RuntimeDoubleArrayInsert)},
      {"RuntimeStringArrayInsert", address(RuntimeStringArrayInsert)},
      {"RuntimeObjectArrayInsert", address(RuntimeObjectArrayInsert)},
      {"RuntimeIntArrayRemove", address(RuntimeIntArrayRemove)},
      {"RuntimeStringArrayRemove", address(RuntimeStringArrayRemove)},
      {"RuntimeObjectArrayRemove", address(RuntimeObjectArrayRemove)},
      {"RuntimeIntArraySort", address(RuntimeIntArraySort)},
      {"RuntimeStringArraySort", address(RuntimeStringArraySort)},
      {"RuntimeSingleArraySort", address(RuntimeSingleArraySort)},
      {"RuntimeDoubleArraySort", address(RuntimeDoubleArraySort)},
      {"RuntimeRedimIntArrayLevel", address(RuntimeRedimIntArrayLevel)},
      {"RuntimeRedimStringArrayLevel", address(RuntimeRedimStringArrayLevel)},
      {"RuntimeRedimObjectArrayLevel", address(RuntimeRedimObjectArrayLevel)},
      {"RuntimeDisposeIntArray", address(RuntimeDisposeIntArray)},
      {"RuntimeDisposeStringArray", address(RuntimeDisposeStringArray)},
      {"RuntimeDisposeObjectArray", address(RuntimeDisposeObjectArray)},
      {"RuntimeCreateFastBooleanArray", address(RuntimeCreateFastBooleanArray)},
      {"RuntimeDisposeFastBooleanArray", address(RuntimeDisposeFastBooleanArray)},
      {"RuntimeFastWriteBoolArray", address(RuntimeFastWriteBoolArray)},
      {"RuntimeFastReadBoolArray", address(RuntimeFastReadBoolArray)},
      {"RuntimeRedimFastBoolArray", address(RuntimeRedimFastBoolArray)},
      {"RuntimeFastBooleanArrayRemove", address(RuntimeFastBooleanArrayRemove)},
      {"RuntimeFastBooleanArrayAppend", address(RuntimeFastBooleanArrayAppend)},
      {"RuntimeFastBooleanArrayInsert", address(RuntimeFastBooleanArrayInsert)},
      {"RuntimeFastArrayUBound", address(RuntimeFastArrayUBound)},
      {"collectionCount", address(collectionCount)},
      {"collectionIdxItem", address(collectionIdxItem)},
      {"collectionItem", address(collectionItem)},
      {"collectionAdd", address(collectionAdd)},
      {"collectionIdxRemove", address(collectionIdxRemove)},
      {"collectionKeyRemove", address(collectionKeyRemove)},
  };
  for (const Case& c : cases) {
    const RelocEntry* e = velt::findRelocEntry(c.name);
    // A missing entry ends the test because e is read next; a wrong address is merely recorded,
    // and the remaining names are still checked.
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->code, c.routine) << c.name;
  }
}

TEST_F(BoundsTest, IndexesOutsideTheBoundsRaise) {
  // The number is the count of 32-bit words passed, not of parameters: writing a Double takes
  // array, index and two words for the value.
  CallRoutine two(2, false), three(3, false), twoFloat(2, true), four(4, false);
  velt::string kept = "kept";
  stringStorage* text = kept.ExtractStringStorage();  // two references: kept's and this one
  ObjectBase* object = intToVariant(1);

  RuntimeArray* a = RuntimeCreateArray();
  // An upper bound of 18 gives the indexes 0 to 18, so 19 is the first one outside.
  RuntimeArrayCreateAddIndex(a, 0, 18);
  struct Read {
    const char* name;
    void* routine;
    bool floatResult;
  } reads[] = {
      {"RuntimeDirectReadIntArray", address(RuntimeDirectReadIntArray), false},
      {"RuntimeDirectReadSingleArray", address(RuntimeDirectReadSingleArray), true},
      {"RuntimeDirectReadDoubleArray", address(RuntimeDirectReadDoubleArray), true},
      {"RuntimeDirectReadStringArray", address(RuntimeDirectReadStringArray), false},
      {"RuntimeDirectReadObjectArray", address(RuntimeDirectReadObjectArray), false},
  };
  for (const Read& r : reads) {
    // 19 and -1 are the nearest indexes outside the bounds. The two extremes catch a check whose
    // arithmetic overflows, such as one that adds 1 to the index.
    for (int32_t index : {19, -1, INT32_MIN, INT32_MAX}) expectRaise((r.floatResult ? twoFloat : two)(r.routine, word(a), word(index)), r.name);
    // The last valid index must return normally even though nothing was ever written there. The 0
    // comes from the tail, which overwrites EAX, and says nothing about the value read.
    EXPECT_EQ((r.floatResult ? twoFloat : two)(r.routine, word(a), word(18)), 0) << r.name;
  }
  expectRaise(three(address(RuntimeDirectWriteIntArray), word(a), word(19), word(5)), "write Int");
  expectRaise(three(address(RuntimeDirectWriteStringArray), word(a), word(19), word(text)), "write String");
  expectRaise(three(address(RuntimeDirectWriteObjectArray), word(a), word(-1), word(object)), "write Object");
  // The Double goes as its low word and then its high word, matching the order of its two halves
  // in memory.
  expectRaise(four(address(RuntimeDirectWriteDoubleArray), word(a), word(19), 0, 0x3FF00000), "write Double");
  expectRaise(three(address(RuntimeIntArrayInsert), word(a), word(20), word(5)), "insert Int");  // 19 appends
  expectRaise(three(address(RuntimeStringArrayInsert), word(a), word(-1), word(text)), "insert String");
  expectRaise(two(address(RuntimeIntArrayRemove), word(a), word(19)), "remove Int");
  expectRaise(two(address(RuntimeStringArrayRemove), word(a), word(INT32_MIN)), "remove String");
  // The refused inserts and removes must leave the size as it was.
  EXPECT_EQ(RuntimeUBound(a), 18);
  EXPECT_EQ(a->topLevel.GetAllocCount(), 0);  // no raise stored anything
  // Still kept's reference and the test's own: a refused write or insert must neither take a
  // reference nor drop one.
  EXPECT_EQ(text->usageCount, 2);
  EXPECT_EQ(object->refCount, 1);
  RuntimeDisposeStringArray(a);

  // Multi-index: a raise at any step ends that access.
  RuntimeArray* m = RuntimeCreateArray();
  // Each call adds a dimension, here with indexes 0 to 2, 0 to 3 and 0 to 4. The raises below use
  // 3, 4 and 5 as the first index past each, besides -1 and INT32_MAX.
  RuntimeArrayCreateAddIndex(m, 0, 2);
  RuntimeArrayCreateAddIndex(m, 0, 3);
  RuntimeArrayCreateAddIndex(m, 0, 4);
  expectRaise(two(address(RuntimeArrayStartReadAccess), word(m), word(3)), "start read");
  expectRaise(two(address(RuntimeArrayStartWriteAccess), word(m), word(-1)), "start write");
  // The valid steps are called directly, as they do not raise; the step under test goes through
  // the compiled caller, which has the handler.
  RuntimeArrayStartReadAccess(m, 1);
  expectRaise(two(address(RuntimeArrayAddReadIndex), word(m), word(4)), "add read");
  RuntimeArrayStartWriteAccess(m, 1);
  expectRaise(two(address(RuntimeArrayAddWriteIndex), word(m), word(INT32_MAX)), "add write");
  RuntimeArrayStartReadAccess(m, 1);
  RuntimeArrayAddReadIndex(m, 3);
  expectRaise(two(address(RuntimeReadStringArray), word(m), word(5)), "read");
  RuntimeArrayStartWriteAccess(m, 1);
  RuntimeArrayAddWriteIndex(m, 3);
  expectRaise(three(address(RuntimeWriteObjectArray), word(m), word(5), word(object)), "write");
  // Six accesses were broken off at different steps. One left on this list would be taken for an
  // outer access still waiting to be finished.
  EXPECT_EQ(m->accesses.GetCount(), 0);
  EXPECT_EQ(object->refCount, 1);
  RuntimeDisposeObjectArray(m);

  // Bound 2 gives the indexes 0 to 2. Reading, writing and removing stop there, while an insert
  // may also use 3, which appends; so 4 is the insert that raises.
  velt::Handle bits = RuntimeCreateFastBooleanArray(2);
  expectRaise(two(address(RuntimeFastReadBoolArray), word(bits), word(3)), "bool read");
  expectRaise(three(address(RuntimeFastWriteBoolArray), word(bits), word(-1), word(1)), "bool write");
  expectRaise(three(address(RuntimeFastBooleanArrayInsert), word(bits), word(4), word(1)), "bool insert");
  expectRaise(two(address(RuntimeFastBooleanArrayRemove), word(bits), word(3)), "bool remove");
  EXPECT_EQ(three(address(RuntimeFastBooleanArrayInsert), word(bits), word(3), word(1)), 0);
  // The accepted insert moved the upper bound from 2 to 3; the refused ones before it added
  // nothing.
  EXPECT_EQ(RuntimeFastArrayUBound(bits), 3);
  RuntimeDisposeFastBooleanArray(bits);

  // Gives back the reference taken by ExtractStringStorage; kept drops its own when it is
  // destroyed.
  RuntimeUnlockString(text);
  RuntimeUnlockObject(object);
}

TEST_F(BoundsTest, CollectionNumbersOutsideOneToCountRaise) {
  CallRoutine two(2, false);
  ObjectBase* c = CreateInstance(&collectionClass);
  ObjectBase* value = intToVariant(7);
  // The collection takes its own reference, so the value's count goes from 1 to 2.
  collectionAdd(c, value, nullptr);
  // Items are numbered from 1, so with one item 0 and 2 are the neighbours just outside.
  for (int32_t v : {0, 2, -1}) {
    expectRaise(two(address(collectionIdxItem), word(c), word(v)), "Item");
    expectRaise(two(address(collectionIdxRemove), word(c), word(v)), "Remove");
  }
  // A refused Item must not add a reference, and a refused Remove must not drop the collection's.
  EXPECT_EQ(value->refCount, 2);
  EXPECT_EQ(collectionCount(c, 0), 1);
  ObjectBase* item = collectionIdxItem(c, 1);
  EXPECT_EQ(item, value);
  // collectionIdxItem hands its caller a reference. Without this unlock the count after the
  // removal would be 2, not 1.
  RuntimeUnlockObject(item);
  collectionIdxRemove(c, 1);
  EXPECT_EQ(value->refCount, 1);
  RuntimeUnlockObject(c);
  RuntimeUnlockObject(value);
}

/* a(i, a(j, k)) through the routines, in the order compiled code calls them. */
TEST(ArrayRoutines, NestedAccessOfOneArray) {
  RuntimeArray* a = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(a, 0, 4);
  RuntimeArrayCreateAddIndex(a, 0, 4);
  // Starting an access takes the first index; the write routine takes the last one, stores the
  // value and ends the access.
  RuntimeArrayStartWriteAccess(a, 3);
  RuntimeWriteIntArray(a, 4, 2);  // a(3, 4) = 2
  RuntimeArrayStartWriteAccess(a, 1);
  RuntimeWriteIntArray(a, 2, 99);  // a(1, 2) = 99
  // The outer read stays open at index 1 while the inner one starts on the same array, so the
  // array has to keep both, and the one started last is finished first.
  RuntimeArrayStartReadAccess(a, 1);
  RuntimeArrayStartReadAccess(a, 3);
  int32_t inner = RuntimeReadIntArray(a, 4);
  EXPECT_EQ(inner, 2);
  // Gives 99 only if the outer access still holds its 1, making this a(1, 2); an inner start that
  // overwrote it would read another element.
  EXPECT_EQ(RuntimeReadIntArray(a, inner), 99);
  EXPECT_EQ(a->accesses.GetCount(), 0);
  RuntimeDisposeIntArray(a);
}

} // namespace
