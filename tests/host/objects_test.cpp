// The object model on descriptors built in the test: instance layout, construction and destruction
// order, reference counts, the live list, type tests, interface tables, event lookup and handler
// calls, and the built-in classes. Portable: runs natively (also under ASan) and under Wine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/allocator.h"
#include "objects/handler_call.h"
#include "objects/objects.h"
#include "tests/host/failure_trap.h"

namespace {

// Builds class descriptors by hand, makes instances of them and checks what the object routines do
// with both. Most handler and method addresses are plain numbers turned into pointers by fakeCode,
// which are compared but not called; the event result test passes real functions. Classes from
// makeClass stay after their test and a table rebuild covers them too, so a test must leave its
// classes able to pass the next rebuild. Tests that expect a broken check hold a FailureTrap and
// count what it caught, and the call logs are cleared before each use.
CodeAddress fakeCode(uintptr_t n) { return reinterpret_cast<CodeAddress>(n); }

// The default size of 24 equals the one the built-in Object class reports, so such an instance has
// no fields of its own.
ObjectDefinition* makeClass(const char* name, ObjectDefinition* super, int32_t size = 24) {
  ObjectDefinition* cls = newObjectDefinition();
  cls->className = name;
  cls->super = super;
  cls->objectSize = size;
  return cls;
}

ObjectHook* declareEvent(ObjectDefinition* cls, const char* name) {
  // The new record goes to the front, so cls->hooks is the event declared last. EventWorld relies
  // on this to reach Close through a->hooks.
  cls->hooks = new ObjectHook{cls->hooks, name, "", "", 0, nullptr, nullptr, 0};
  return cls->hooks;
}

// The name ties a handler to a declared event. The id matters only to the lookup by number, so
// most callers leave it at 0.
ObjectHookInstance* addHandler(ObjectDefinition* cls, const char* name, uintptr_t code, int32_t hookId = 0) {
  cls->hookInstances = new ObjectHookInstance{cls->hookInstances, name, hookId, fakeCode(code)};
  return cls->hookInstances;
}

ObjectMethod* addMethod(ObjectDefinition* cls, const char* name, uintptr_t code) {
  // Methods are added at the end, because a rebuild numbers an interface's methods in list order:
  // Draw before Resize gives 1 and 2. tail points at the link to fill, so an empty list needs no
  // special case.
  ObjectMethod** tail = &cls->methods;
  while (*tail) tail = &(*tail)->next;
  *tail = new ObjectMethod{};
  (*tail)->name = name;
  (*tail)->decl.reader.toc = fakeCode(code);
  return *tail;
}

/* Makes a class table of the given entries for the routines that take class indexes. */
class ClassTableScope {
public:
  explicit ClassTableScope(std::vector<ObjectDefinition*> entries)
      : entries_(std::move(entries)), oldTable_(gClassDefinitions), oldCount_(gClassCount) {
    // The global table points into entries_, so it is valid just as long as this object lives.
    // Class indexes are positions in the vector, starting at 0.
    gClassDefinitions = entries_.data();
    gClassCount = int32_t(entries_.size());
  }
  // Putting the old table back in the destructor also covers a test that an assertion ends early.
  ~ClassTableScope() {
    gClassDefinitions = oldTable_;
    gClassCount = oldCount_;
  }

private:
  std::vector<ObjectDefinition*> entries_;
  ObjectDefinition** oldTable_;
  int32_t oldCount_;
};

// Constructors and destructors record (instance, class) in order; the constructor also checks
// that the instance's fields are zero when the first constructor runs.
struct LifecycleCall {
  bool construct;
  ObjectBase* instance;
  ObjectDefinition* cls;
};
// Shared by the tests that record calls; they clear it right before the step whose calls they
// count.
std::vector<LifecycleCall> gCalls;
void VELT_CDECL recordConstructor(ObjectBase* instance, ObjectDefinition* cls) {
  gCalls.push_back({true, instance, cls});
}
void VELT_CDECL recordDestructor(ObjectBase* instance, ObjectDefinition* cls) {
  gCalls.push_back({false, instance, cls});
}

} // namespace

TEST(Instances, HeaderLayoutAndSizes) {
  // A size is rounded up to a multiple of 4: 25 and 27 both take 28 bytes, while 28 stays.
  struct Case {
    int32_t objectSize;
    int32_t allocated;
  } cases[] = {{24, 24}, {25, 28}, {27, 28}, {28, 28}, {100, 100}, {524, 524}};
  for (const Case& c : cases) {
    ObjectDefinition* cls = makeClass("Sized", nullptr, c.objectSize);
    velt::AllocatorUsage before = velt::allocatorUsage();
    ObjectBase* o = CreateInstance(cls);
    velt::AllocatorUsage during = velt::allocatorUsage();
    // The 32-bit layout's size (each word pointer-wide on a 64-bit host) and an 8-byte block header.
    int32_t bytes = c.allocated * int32_t(sizeof(void*) / 4);
    // On a 64-bit host a class of 25 bytes rounds to 28, doubles to 56 and with its header takes
    // 64. Comparing the difference keeps other live blocks out of the result.
    EXPECT_EQ(during.bytes - before.bytes, bytes + 8) << c.objectSize;
    EXPECT_EQ(o->refCount, 1);
    EXPECT_EQ(o->classDef, cls);
    EXPECT_EQ(o->mContainer, nullptr);
    EXPECT_EQ(o->mContainerIndex, 0);
    // The check starts behind the header, which already holds a count of 1 and the class.
    const uint8_t* fields = reinterpret_cast<const uint8_t*>(o) + sizeof(ObjectBase);
    for (int32_t i = 0; i < bytes - int32_t(sizeof(ObjectBase)); ++i)
      EXPECT_EQ(fields[i], 0) << c.objectSize << " byte " << i;
    RuntimeUnlockObject(o);
    EXPECT_EQ(velt::allocatorUsage().bytes, before.bytes) << c.objectSize;
  }
}

TEST(Instances, ConstructorsBaseFirstDestructorsDerivedFirst) {
  ObjectDefinition* root = makeClass("Root", nullptr);
  ObjectDefinition* middle = makeClass("", root);  // no constructor or destructor of its own
  ObjectDefinition* leaf = makeClass("Leaf", middle);
  for (ObjectDefinition* cls : {root, leaf}) {
    cls->constructor = recordConstructor;
    cls->destructor = recordDestructor;
  }
  gCalls.clear();
  ObjectBase* o = CreateInstance(leaf);
  // Three classes in the chain give two calls, as the middle one has nothing to run and is passed
  // over.
  ASSERT_EQ(gCalls.size(), 2u);
  EXPECT_TRUE(gCalls[0].construct && gCalls[0].cls == root && gCalls[0].instance == o);
  EXPECT_TRUE(gCalls[1].construct && gCalls[1].cls == leaf && gCalls[1].instance == o);
  gCalls.clear();
  // Destroys the instance directly, without going through the reference count.
  DestroyInstance(o);
  ASSERT_EQ(gCalls.size(), 2u);
  EXPECT_TRUE(!gCalls[0].construct && gCalls[0].cls == leaf && gCalls[0].instance == o);
  EXPECT_TRUE(!gCalls[1].construct && gCalls[1].cls == root && gCalls[1].instance == o);
  DestroyInstance(nullptr);  // nothing
  EXPECT_EQ(CreateInstance(nullptr), nullptr);
}

TEST(Instances, LiveListNewestFirst) {
  ObjectDefinition* cls = makeClass("Live", nullptr);
  // Other objects may be alive already, so the counts are compared with this starting value.
  int32_t count = gActiveObjectCount;
  ObjectBase* a = CreateInstance(cls);
  ObjectBase* b = CreateInstance(cls);
  ObjectBase* c = CreateInstance(cls);
  EXPECT_EQ(gActiveObjectCount, count + 3);
  // A new instance goes to the head of the list, so the links run c, b, a.
  EXPECT_EQ(activeObjectList, c);
  EXPECT_EQ(c->nextObject, b);
  EXPECT_EQ(b->nextObject, a);
  EXPECT_EQ(c->prevObject, nullptr);
  EXPECT_EQ(a->prevObject, b);
  // Removing b has to join its neighbours in both directions, which the next two lines check.
  RuntimeUnlockObject(b);  // from the middle
  EXPECT_EQ(c->nextObject, a);
  EXPECT_EQ(a->prevObject, c);
  RuntimeUnlockObject(c);  // the head
  // When the head goes, the list must start at a, and a may no longer point back to the freed c.
  EXPECT_EQ(activeObjectList, a);
  EXPECT_EQ(a->prevObject, nullptr);
  RuntimeUnlockObject(a);
  EXPECT_EQ(gActiveObjectCount, count);
}

TEST(Instances, ReferenceCounts) {
  FailureTrap trap;
  ObjectDefinition* cls = makeClass("Counted", nullptr);
  cls->destructor = recordDestructor;
  gCalls.clear();
  ObjectBase* o = CreateInstance(cls);
  // Returns its argument, so a reference can be taken and stored in one expression.
  EXPECT_EQ(RuntimeLockObject(o), o);
  EXPECT_EQ(o->refCount, 2);
  RuntimeUnlockObject(o);
  EXPECT_EQ(o->refCount, 1);
  EXPECT_TRUE(gCalls.empty());
  RuntimeUnlockObject(o);  // drops to 0: destroyed
  EXPECT_EQ(gCalls.size(), 1u);

  EXPECT_EQ(RuntimeLockObject(nullptr), nullptr);
  RuntimeUnlockObject(nullptr);

  // Releasing a count that is already 0 destroys nothing and reports a broken invariant.
  ObjectBase* kept = CreateInstance(cls);
  // Sets up by hand the state that one release too many would meet.
  kept->refCount = 0;
  gCalls.clear();
  RuntimeUnlockObject(kept);
  EXPECT_EQ(kept->refCount, -1);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(FailureTrap::checks().size(), 1u);
  // The release left the object alive with a count of -1, so it has to be destroyed directly.
  DestroyInstance(kept);
}

TEST(TypeTests, ClassesAndInterfaces) {
  ObjectDefinition* iface = makeClass("Drawable", nullptr);
  iface->bInterface = 1;
  ObjectDefinition* base = makeClass("Shape", nullptr);
  base->addInterface(iface);
  ObjectDefinition* sub = makeClass("Circle", base);
  ObjectDefinition* other = makeClass("Other", nullptr);
  // The indexes used below are 0 for the interface, 1 for Shape, 2 for Circle and 3 for Other; -1
  // and 4 lie outside the table and give false.
  ClassTableScope table({iface, base, sub, other});
  ObjectBase* circle = CreateInstance(sub);
  ObjectBase* plain = CreateInstance(other);
  struct Case {
    ObjectBase* instance;
    int32_t classIndex;
    bool isa;
  } cases[] = {
      {circle, 0, true},  {circle, 1, true},  {circle, 2, true},   {circle, 3, false}, {plain, 0, false},
      {plain, 3, true},   {nullptr, 1, false}, {circle, -1, false}, {circle, 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RuntimeObjectIsa(c.instance, c.classIndex), c.isa) << c.classIndex;
  // Circle lists no interface itself; it supports Drawable through its super class Shape.
  EXPECT_TRUE(supportsInterface(circle, iface));
  EXPECT_FALSE(supportsInterface(plain, iface));
  EXPECT_FALSE(supportsInterface(nullptr, iface));
  RuntimeUnlockObject(circle);
  RuntimeUnlockObject(plain);
}

TEST(MethodTables, VirtualTable) {
  FailureTrap trap;
  ObjectDefinition* cls = makeClass("Virtual", nullptr);
  CodeAddress table[] = {fakeCode(0x100), fakeCode(0x200)};
  cls->vtable = table;
  cls->vtableSize = 2;
  ObjectBase* o = CreateInstance(cls);
  EXPECT_EQ(FindVTableCode(o, 0), fakeCode(0x100));
  EXPECT_EQ(FindVTableCode(o, 1), fakeCode(0x200));
  // With two entries the valid indexes are 0 and 1. The two calls outside them give null and each
  // records a failed check, hence the count of 2.
  EXPECT_EQ(FindVTableCode(o, 2), nullptr);
  EXPECT_EQ(FindVTableCode(o, -1), nullptr);
  EXPECT_EQ(FailureTrap::checks().size(), 2u);
  EXPECT_EQ(FindVTableCode(nullptr, 0), nullptr);
  RuntimeUnlockObject(o);
}

TEST(MethodTables, InterfaceMethodFoundInSuperClass) {
  ObjectDefinition* iface = makeClass("Resizable", nullptr);
  iface->bInterface = 1;
  // An interface's methods need no code, since their names and order are what the tables are built
  // from.
  addMethod(iface, "Draw", 0);
  addMethod(iface, "Resize", 0);
  ObjectDefinition* base = makeClass("Panel", nullptr);
  // The methods stand in the reverse order and another case, so the table can come out right only
  // by matching names without regard to case.
  addMethod(base, "resize", 0x2000);
  addMethod(base, "DRAW", 0x1000);
  // Sub lists the interface but has no methods of its own; the rebuild has to find them in Panel.
  ObjectDefinition* sub = makeClass("Sub", base);
  sub->addInterface(iface);
  ObjectDefinition* leaf = makeClass("Leaf", sub);
  addMethod(leaf, "Draw", 0x3000);  // not consulted: the table belongs to the class listing it

  ASSERT_TRUE(RebuildAllVTables());
  // The numbers start at 1, so 0 is free to mean that the interface has no such method.
  EXPECT_EQ(interfaceMethodIndex(iface, "draw"), 1);
  EXPECT_EQ(interfaceMethodIndex(iface, "Resize"), 2);
  EXPECT_EQ(interfaceMethodIndex(iface, "Move"), 0);
  EXPECT_NE(iface->methods->userFlags & kInterfaceMethodFlag, 0);
  // Panel's methods are used to fill a table, but they get no number or flag themselves.
  EXPECT_EQ(base->methods->decl.reader.vtableIndex, 0);
  EXPECT_EQ(base->methods->userFlags & kInterfaceMethodFlag, 0);

  ClassTableScope table({iface, base, sub, leaf});
  ObjectBase* o = CreateInstance(leaf);
  // The arguments are the method's number and then the interface's class index. The instance is a
  // Leaf, yet Draw gives Panel's 0x1000 and not Leaf's 0x3000.
  EXPECT_EQ(FindInterfaceVTableCode(o, 1, 0), fakeCode(0x1000));
  EXPECT_EQ(FindInterfaceVTableCode(o, 2, 0), fakeCode(0x2000));
  EXPECT_EQ(FindInterfaceVTableCode(o, 3, 0), nullptr);  // past the table
  EXPECT_EQ(FindInterfaceVTableCode(o, 1, 1), nullptr);  // a class, not an interface it lists
  EXPECT_EQ(FindInterfaceVTableCode(o, 1, 9), nullptr);
  EXPECT_EQ(interfaceMethodProc(o, iface, "RESIZE"), fakeCode(0x2000));
  EXPECT_EQ(interfaceMethodProc(o, iface, "Move"), nullptr);
  ObjectBase* plain = CreateInstance(base);
  // Panel has both methods but does not list the interface, and matching names alone are not
  // enough.
  EXPECT_EQ(FindInterfaceVTableCode(plain, 1, 0), nullptr);
  EXPECT_EQ(interfaceMethodProc(plain, iface, "Draw"), nullptr);
  RuntimeUnlockObject(o);
  RuntimeUnlockObject(plain);
}

TEST(MethodTables, ImplementationMustHaveTheInterfacesParameters) {
  // These are static because the interface outlives the test and later rebuilds read its
  // parameters again. The two simple types have the same kind and are told apart by their
  // addresses.
  static TypeDescriptor integerLike{kSimpleType}, stringLike{kSimpleType};
  // intArray1 and otherIntArray1 are separate records with the same element type and dimensions.
  // They must count as equal, so array types are compared by content and not by address.
  static ArrayType intArray1{{kArrayType}, &integerLike, 1}, otherIntArray1{{kArrayType}, &integerLike, 1},
      intArray2{{kArrayType}, &integerLike, 2}, stringArray1{{kArrayType}, &stringLike, 1};
  static Parameter wanted[] = {{"x", &integerLike, 0, 0, 0, {}}, {"a", &intArray1, 0, 0, 0, {}}};
  ObjectDefinition* iface = makeClass("Sizer", nullptr);
  iface->bInterface = 1;
  ObjectMethod* declared = addMethod(iface, "Resize", 0);
  declared->decl.parameters = wanted;
  declared->decl.parameterCount = 2;
  ObjectDefinition* cls = makeClass("Implementer", nullptr);
  cls->bExternal = 1;  // a plug-in's class: its methods carry their parameters
  cls->addInterface(iface);
  ObjectMethod* impl = addMethod(cls, "Resize", 0x500);

  struct Case {
    const char* what;
    // Parameter names play no part in the match: y and b are accepted where the interface has x
    // and a.
    Parameter params[2];
    int32_t count;
    bool rebuilds;
  } cases[] = {
      {"fewer parameters", {{"x", &integerLike, 0, 0, 0, {}}}, 1, false},
      {"another simple type", {{"x", &stringLike, 0, 0, 0, {}}, {"a", &intArray1, 0, 0, 0, {}}}, 2, false},
      {"other dimensions", {{"x", &integerLike, 0, 0, 0, {}}, {"a", &intArray2, 0, 0, 0, {}}}, 2, false},
      {"other element type", {{"x", &integerLike, 0, 0, 0, {}}, {"a", &stringArray1, 0, 0, 0, {}}}, 2, false},
      {"an equal array type", {{"y", &integerLike, 0, 0, 0, {}}, {"b", &otherIntArray1, 0, 0, 0, {}}}, 2, true},
      {"the same types", {{"x", &integerLike, 0, 0, 0, {}}, {"a", &intArray1, 0, 0, 0, {}}}, 2, true},
  };
  for (Case& c : cases) {
    // Puts the case's parameters into the one method, so the same class is rebuilt under different
    // signatures.
    impl->decl.parameters = c.params;
    impl->decl.parameterCount = c.count;
    std::string why;
    EXPECT_EQ(velt::rebuildAllVTables(why), c.rebuilds) << c.what;
    if (!c.rebuilds) {
      EXPECT_EQ(why, "the class Implementer does not implement the interface Sizer: its method Resize has other "
                     "parameters than the interface's")
          << c.what;
    }
  }
  // The last case rebuilt successfully, so the table is filled. Methods are numbered from 1, which
  // makes entry 1 the Resize method.
  EXPECT_EQ(cls->interfaces->vtable[1], fakeCode(0x500));
  impl->decl.parameters = wanted;  // the cases' storage ends with this test; the class stays
  // A program's class records no parameters (the compiler checked them): it implements the
  // interface as it is.
  ObjectDefinition* compiled = makeClass("Compiled", nullptr);
  compiled->addInterface(iface);
  addMethod(compiled, "Resize", 0x600);
  std::string why;
  EXPECT_TRUE(velt::rebuildAllVTables(why)) << why;
  // The external class needed matching parameters, while this one is accepted on the method's
  // name.
  EXPECT_EQ(compiled->interfaces->vtable[1], fakeCode(0x600));
}

TEST(MethodTables, MissingInterfaceMethodFailsTheRebuild) {
  ObjectDefinition* iface = makeClass("Closer", nullptr);
  iface->bInterface = 1;
  addMethod(iface, "Close", 0);
  ObjectDefinition* cls = makeClass("Lacking", nullptr);
  cls->addInterface(iface);
  ObjectMethod* m = addMethod(cls, "Open", 0x10);
  std::string why;
  // Open does not stand in for Close, so the rebuild fails and names the class, the interface and
  // the method.
  EXPECT_FALSE(velt::rebuildAllVTables(why));
  EXPECT_EQ(why, "the class Lacking does not implement the interface Closer: it has no method Close");
  m->name = "close";  // every later rebuild covers this class too
  EXPECT_TRUE(RebuildAllVTables());
}

namespace {

/* Three families of classes for the event lookup. Handlers are told apart by their code. */
struct EventWorld {
  ObjectDefinition *a, *b, *c, *d, *e, *r, *s, *t, *q, *p, *x;
  // Four separate records of an event named Open, in any letter case. The lookup is asked with a
  // record and not with a name, so it must tell them apart.
  ObjectHook *open, *redeclared, *redeclaredOnly, *foreign;
  EventWorld() {
    // A declares Open; B implements it; C implements it too (hidden by B's).
    a = makeClass("A", nullptr);
    open = declareEvent(a, "Open");
    // Close gets no handler in any class and, being declared last, is the one that a->hooks points
    // to.
    declareEvent(a, "Close");
    b = makeClass("B", a);
    addHandler(b, "Open", 0xB0);
    c = makeClass("C", b);
    addHandler(c, "OPEN", 0xC0);
    // D implements A's Open in a subclass; E inherits it.
    d = makeClass("D", a);
    addHandler(d, "open", 0xD0);
    e = makeClass("", d);
    // R re-declares an event named Open and implements A's; S and T implement the new one.
    r = makeClass("R", a);
    // R both handles and re-declares Open: its handler 0x10 answers A's event, and handlers in R's
    // subclasses answer the new one.
    addHandler(r, "Open", 0x10);
    redeclared = declareEvent(r, "open");
    s = makeClass("S", r);
    addHandler(s, "Open", 0x20);
    t = makeClass("T", s);
    // Q re-declares Open without implementing anything; P implements it.
    q = makeClass("Q", a);
    redeclaredOnly = declareEvent(q, "Open");
    p = makeClass("P", q);
    addHandler(p, "Open", 0x30);
    // An event of the same name declared outside every chain above.
    x = makeClass("X", nullptr);
    foreign = declareEvent(x, "Open");
  }
};

} // namespace

// The lookup runs from the declaring class down towards the object's class, and the first handler
// met wins. For A's Open on C that is B's 0xB0, not C's 0xC0. A class that declares the name again
// ends the search after its own handler: S asked for A's Open gives R's 0x10, and P gives nothing,
// since Q has no handler and P's belongs to Q's event.
TEST(Events, LookupRule) {
  EventWorld w;
  struct Case {
    const char* what;
    ObjectDefinition* cls;
    ObjectHook* event;
    uintptr_t handler;  // 0: none
    bool own;
  } cases[] = {
      {"handler in the subclass", w.b, w.open, 0xB0, true},
      {"hidden by the intermediate class", w.c, w.open, 0xB0, false},
      {"declaring class itself", w.a, w.open, 0, false},
      {"handler in a subclass, any case", w.d, w.open, 0xD0, true},
      {"inherited handler", w.e, w.open, 0xD0, false},
      {"re-declaring class keeps its own handler", w.r, w.open, 0x10, true},
      {"subclass handler binds to the re-declared event", w.s, w.redeclared, 0x20, true},
      {"re-declared event hides the old one from subclasses", w.s, w.open, 0x10, false},
      {"inherited through the re-declared event", w.t, w.redeclared, 0x20, false},
      {"re-declaring class's own handler belongs to the old event", w.r, w.redeclared, 0, false},
      {"re-declaration forgets the subclass's handler for the old event", w.p, w.open, 0, false},
      {"subclass handler of a re-declared event", w.p, w.redeclaredOnly, 0x30, true},
      {"event of another chain", w.c, w.foreign, 0, false},
      {"event declared, no handler anywhere", w.c, w.a->hooks, 0, false},
  };
  for (const Case& c : cases) {
    // Starts with the opposite of the expected answer, so the case fails if the lookup leaves own
    // unset.
    bool own = !c.own;
    ObjectHookInstance* found = FindHookInstanceCode(c.cls, c.event, &own);
    EXPECT_EQ(found ? reinterpret_cast<uintptr_t>(found->toc) : 0, c.handler) << c.what;
    EXPECT_EQ(own, c.own) << c.what;
    ObjectBase* o = CreateInstance(c.cls);
    // The lookup through an instance must agree with the one by class; a handler of 0 stands for a
    // null address.
    EXPECT_EQ(FindObjectCode(o, c.event), fakeCode(c.handler)) << c.what;
    RuntimeUnlockObject(o);
  }
}

TEST(Events, NullObjectAndNullEvent) {
  FailureTrap trap;
  EventWorld w;
  EXPECT_EQ(FindObjectCodeInstance(nullptr, w.open), nullptr);
  ObjectBase* o = CreateInstance(w.b);
  EXPECT_EQ(FindObjectCodeInstance(o, nullptr), nullptr);
  // Both calls return null, but together they record a single failed check.
  EXPECT_EQ(FailureTrap::checks().size(), 1u);
  RuntimeUnlockObject(o);
}

TEST(Events, ApplicationDeclaredEventsById) {
  ObjectDefinition* base = makeClass("IdBase", nullptr);
  addHandler(base, "Changed", 0x70, 7);
  addHandler(base, "Moved", 0x90, 9);
  ObjectDefinition* sub = makeClass("IdSub", base);
  // By number the nearest class wins: IdSub's 0x71 is found before IdBase's 0x70. This is the
  // reverse of the lookup by event record, where the class nearer to the declaration hides the
  // later one.
  addHandler(sub, "Changed", 0x71, 7);
  ObjectBase* o = CreateInstance(sub);
  struct Case {
    int32_t id;
    uintptr_t code;
  } cases[] = {{7, 0x71}, {9, 0x90}, {5, 0}};
  // Id 9 is inherited from the base class, and id 5 has no handler, which gives null.
  for (const Case& c : cases) EXPECT_EQ(RuntimeFindHookCode(o, c.id), fakeCode(c.code)) << c.id;
  EXPECT_EQ(RuntimeFindHookCode(nullptr, 7), nullptr);
  RuntimeUnlockObject(o);
}

namespace {

std::vector<std::string> gHandlerLog;
uint32_t VELT_CDECL resultHandler(ObjectBase* o, int32_t result) {
  gHandlerLog.push_back(velt::displayClassName(o->classDef) + std::string(" ") + std::to_string(result));
  // Returns the argument with all its 32 bits, so a case can choose what stands above the low
  // byte.
  return uint32_t(result);
}
uint32_t VELT_CDECL keyHandler(ObjectBase*, stringStorage* key) {
  gHandlerLog.push_back(velt::stringText(key));
  return 0xABCD0001u;
}

} // namespace

TEST(Events, BooleanResultIsTheLowByte) {
  ObjectDefinition* cls = makeClass("Handling", nullptr);
  ObjectHook* ev = declareEvent(cls, "Result");
  ObjectDefinition* sub = makeClass("", cls);  // named through its super class
  // A real function this time, because raising the event calls the address.
  addHandler(sub, "result", uintptr_t(&resultHandler));
  ObjectBase* o = CreateInstance(sub);
  struct Case {
    // Only the low byte decides: 0x100 and 0xFFFFFF00 end in 00 and are false, while 0x12345601
    // ends in 01 and is true.
    uint32_t result;
    bool value;
  } cases[] = {{0, false}, {1, true}, {0xFFFFFF00u, false}, {0x100, false}, {0x12345601, true}, {0xFF, true}};
  gHandlerLog.clear();
  for (const Case& c : cases) EXPECT_EQ(velt::raiseBooleanEvent(o, ev, int32_t(c.result)), c.value) << c.result;
  EXPECT_EQ(gHandlerLog.size(), std::size(cases));
  // Entry 1 belongs to the second case, whose result is 1. The unnamed class is shown under the
  // name of its super class.
  EXPECT_EQ(gHandlerLog[1], "Handling 1");

  ObjectBase* none = CreateInstance(cls);  // no handler: false, nothing called
  gHandlerLog.clear();
  EXPECT_FALSE(velt::raiseBooleanEvent(none, ev, 1));
  EXPECT_FALSE(velt::raiseEvent(none, ev, 1));
  EXPECT_TRUE(gHandlerLog.empty());
  // raiseEvent tells whether a handler ran, not what it returned: the handler gives 0 here and the
  // answer is still true.
  EXPECT_TRUE(velt::raiseEvent(o, ev, 0));

  // The temporary string is gone after this statement, so key lives on the reference extracted
  // here, which RemoveReference gives back below.
  stringStorage* key = velt::string("Key").ExtractStringStorage();
  EXPECT_TRUE(velt::callBooleanHandler(fakeCode(uintptr_t(&keyHandler)), o, key));
  EXPECT_EQ(gHandlerLog.back(), "Key");
  key->RemoveReference();
  RuntimeUnlockObject(o);
  RuntimeUnlockObject(none);
}

TEST(BuiltinClasses, RegisteredByName) {
  CreateApplicationClass();
  CreateApplicationClass();  // once only: the events keep their records
  ObjectHook* open = ApplicationHooks[kAppOpen].hook;
  CreateApplicationClass();
  // The same record after another call shows that the events were not declared again, which would
  // leave earlier pointers stale.
  EXPECT_EQ(ApplicationHooks[kAppOpen].hook, open);

  struct Case {
    const char* name;
    ObjectDefinition* cls;
    int32_t size;
    ObjectDefinition* super;
    bool creatable;
  } cases[] = {
      {"application", &applicationClass, 28, nullptr, false},
      {"RuntimeException", &runtimeExceptionClass, 24, nullptr, true},
      {"NILOBJECTEXCEPTION", &nilObjectExceptionClass, 24, &runtimeExceptionClass, true},
      {"OutOfBoundsException", &outOfBoundsExceptionClass, 24, &runtimeExceptionClass, true},
      {"IllegalCastException", &illegalCastExceptionClass, 24, &runtimeExceptionClass, true},
      {"typeMismatchException", &typeMismatchExceptionClass, 24, &runtimeExceptionClass, true},
      {"stackOverflowException", &stackOverflowExceptionClass, 24, &runtimeExceptionClass, true},
      {"EndException", &endExceptionClass, 24, &runtimeExceptionClass, false},
  };
  for (const Case& c : cases) {
    // The lookup ignores case, as the spelling of NILOBJECTEXCEPTION shows, while a class keeps
    // the spelling it was registered with.
    EXPECT_EQ(getIntrinsicClass(c.name), c.cls) << c.name;
    EXPECT_EQ(c.cls->objectSize, c.size) << c.name;
    EXPECT_EQ(c.cls->super, c.super) << c.name;
    EXPECT_EQ(c.cls->bExternalCreatable != 0, c.creatable) << c.name;
    EXPECT_NE(c.cls->bExternal, 0) << c.name;
    EXPECT_EQ(c.cls->nTypeType, kClassType) << c.name;
  }
  EXPECT_STREQ(typeMismatchExceptionClass.className.CString(), "typeMismatchException");
  EXPECT_EQ(getIntrinsicClass("Object"), nullptr);  // "Object" is never named by a payload
  EXPECT_EQ(getIntrinsicClass("NoSuchClass"), nullptr);
  EXPECT_EQ(objectClass.objectSize, 24);
  EXPECT_STREQ(objectClass.className.CString(), "Object");

  // The application's events, in declaration order, with their texts.
  const char* names[] = {"Open", "Close", "EnableMenuItems", "NewDocument", "OpenDocument", "HandleAppleEvent",
                         "Activate", "Deactivate"};
  const ObjectHook* h = applicationClass.hooks;
  // The hooks are linked in declaration order, so the list and the array must agree position by
  // position. The null check after the loop shows that no further event follows.
  for (int i = 0; i < kApplicationHookCount; ++i, h = h->next) {
    // Has to stop the test, because the lines below read through h.
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h, ApplicationHooks[i].hook);
    EXPECT_STREQ(h->name.CString(), names[i]);
  }
  EXPECT_EQ(h, nullptr);
  EXPECT_STREQ(ApplicationHooks[kAppHandleAppleEvent].hook->rvtype.CString(), "Boolean");
  EXPECT_STREQ(ApplicationHooks[kAppOpenDocument].hook->params.CString(), "item As FolderItem");
}

TEST(BuiltinClasses, ApplicationReleasesItsCursor) {
  CreateApplicationClass();
  ObjectDefinition* cursorClass = makeClass("Cursorish", nullptr);
  ObjectBase* cursor = CreateInstance(cursorClass);
  auto* app = static_cast<ApplicationObject*>(CreateInstance(&applicationClass));
  // The application gets its own reference, which brings the cursor to 2.
  app->mCursor = RuntimeLockObject(cursor);
  RuntimeUnlockObject(app);
  // Destroying the application gave back its one reference; the remaining one is the test's and is
  // released next.
  EXPECT_EQ(cursor->refCount, 1);
  RuntimeUnlockObject(cursor);
}

TEST(BuiltinClasses, DisplayNames) {
  ObjectDefinition* named = makeClass("Window1", nullptr);
  ObjectDefinition* anonymous = makeClass("", named);
  ObjectDefinition* orphan = makeClass("", nullptr);
  // The search climbs to the nearest class with a name. orphan has none above it either and gets
  // the fixed text.
  EXPECT_STREQ(velt::displayClassName(anonymous), "Window1");
  EXPECT_STREQ(velt::displayClassName(named), "Window1");
  EXPECT_STREQ(velt::displayClassName(orphan), "<Unnamed object class>");
}
