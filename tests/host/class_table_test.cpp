// Class records and project object records laid out as in a data block (32-bit words at 32-bit
// addresses): the class table built from them, the refusal of damaged or inconsistent records,
// and the project objects. Portable: runs natively (also under ASan) and under Wine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/failure_hooks.h"
#include "objects/handler_call.h"
#include "objects/objects.h"
#include "tests/host/failure_trap.h"

namespace {

/* A data block under construction, as the running program would address it. */
class DataBlock {
public:
  // Address given to the block's first byte. The records hold addresses counted from here, so the
  // offset into bytes_ is the address minus kBase: 0x00410010 is byte 16.
  static constexpr uint32_t kBase = 0x00410000;

  // The address the next appended byte will get. Take it before writing a record in order to point
  // at that record.
  uint32_t here() const { return kBase + uint32_t(bytes_.size()); }
  // Appends the value low byte first, whatever the host's own byte order, and returns the address
  // of its first byte. 0x00636261 becomes the bytes 61 62 63 00.
  uint32_t word(uint32_t value) {
    uint32_t at = here();
    for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(value >> (8 * i)));
    return at;
  }
  uint32_t words(std::initializer_list<uint32_t> values) {
    uint32_t at = here();
    for (uint32_t v : values) word(v);
    return at;
  }
  /* A ready-made string record: its text block, then the record; the record's address. */
  uint32_t literal(const std::string& text) {
    // The text block is a length byte, the text and a closing zero, padded to a multiple of four
    // so that the words after it stay aligned. "Open" takes 1 + 4 + 1 = 6 bytes, padded to 8, so
    // its record starts at block + 8. The length byte holds at most 255, so longer names do not
    // fit this form.
    uint32_t block = here();
    bytes_.push_back(uint8_t(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    while (bytes_.size() % 4) bytes_.push_back(0);
    return words({1, block, uint32_t(text.size()), uint32_t(text.size())});
  }
  // Reads a word back in the host's byte order. The address must have four bytes of the block from
  // there on, as nothing here checks it.
  uint32_t read(uint32_t address) const {
    uint32_t v = 0;
    std::memcpy(&v, &bytes_[address - kBase], 4);
    return v;
  }
  // The image points into bytes_ and does not copy it. Appending may move the vector's storage, so
  // take the image after the last record is written; what is written through it changes the block
  // itself.
  velt::LinkImage image() {
    velt::LinkImage image;
    image.data = bytes_.data();
    image.dataSize = uint32_t(bytes_.size());
    image.dataBase = kBase;
    return image;
  }

private:
  std::vector<uint8_t> bytes_;
};

struct Handler {
  std::string name;
  uint32_t code;
  uint32_t hookId;
};

/* A kind-0 class record's contents. */
struct OwnClass {
  // 24 is the smallest size these tests see accepted for a class without a super class; 20 is
  // refused as smaller than the object header.
  uint32_t size = 24;
  std::string name{};  // empty: anonymous (name word 0)
  // Position of the super class in the project description's class list, or -1 for none. It may
  // name a class that comes later in the list.
  int32_t super = -1;
  // Sets the flag word and adds two zero words after it, which moves the rest of the record on by
  // 8 bytes.
  bool lifecycle = false;
  bool isInterface = false;
  std::vector<int32_t> interfaces{};
  std::vector<std::pair<std::string, uint32_t>> methods{};  // an interface's codes are not written
  std::vector<Handler> handlers{};
  std::vector<std::pair<std::string, uint32_t>> menuHandlers{};
  std::vector<uint32_t> vtable{};
};

// Appends one class record and returns its address. That is the address of the kind word, not of
// the name literals written ahead of it.
uint32_t writeClass(DataBlock& d, const OwnClass& c) {
  uint32_t name = c.name.empty() ? 0 : d.literal(c.name);
  // The name literals go in first because the record's words must follow each other without a gap;
  // a literal written halfway would split the record.
  std::vector<uint32_t> methodNames, handlerNames, menuNames;
  for (const auto& m : c.methods) methodNames.push_back(d.literal(m.first));
  for (const Handler& h : c.handlers) handlerNames.push_back(d.literal(h.name));
  for (const auto& m : c.menuHandlers) menuNames.push_back(d.literal(m.first));
  uint32_t at = d.words({0, c.size, name, uint32_t(c.super), c.lifecycle ? 1u : 0u});
  if (c.lifecycle) d.words({0, 0});
  d.words({c.isInterface ? 0x101u : 0x100u, uint32_t(c.interfaces.size())});
  for (int32_t i : c.interfaces) d.word(uint32_t(i));
  d.word(uint32_t(c.methods.size()));
  for (size_t i = 0; i < c.methods.size(); ++i) {
    d.word(methodNames[i]);
    // An interface's method entry is one word, the name; any other class's is two, name and code.
    // A reader has to know the interface flag before it can step over the methods.
    if (!c.isInterface) d.word(c.methods[i].second);
  }
  d.word(uint32_t(c.handlers.size()));
  for (size_t i = 0; i < c.handlers.size(); ++i) d.words({handlerNames[i], c.handlers[i].code, c.handlers[i].hookId});
  d.word(uint32_t(c.menuHandlers.size()));
  for (size_t i = 0; i < c.menuHandlers.size(); ++i) d.words({menuNames[i], c.menuHandlers[i].second});
  d.word(uint32_t(c.vtable.size()));
  for (uint32_t v : c.vtable) d.word(v);
  return at;
}

// A kind-1 record only names a class, to be found among those already registered. It carries no
// size, super class or methods of its own.
uint32_t writeReference(DataBlock& d, const std::string& name) {
  uint32_t literal = d.literal(name);
  return d.words({1, literal});
}

// Writes the class count and the record addresses, then the same for the project objects. A
// class's position in the first list is the index that super, interface and instance records use.
uint32_t writeDescription(DataBlock& d, const std::vector<uint32_t>& classes, const std::vector<uint32_t>& objects) {
  uint32_t at = d.word(uint32_t(classes.size()));
  for (uint32_t c : classes) d.word(c);
  d.word(uint32_t(objects.size()));
  for (uint32_t o : objects) d.word(o);
  return at;
}

// Makes a code address out of a plain number. The tests only compare these addresses and never
// call them.
CodeAddress code(uintptr_t n) { return reinterpret_cast<CodeAddress>(n); }

// Puts a reason into the full sentence the loader reports, so the tests compare the whole message
// and not just a part of it.
std::string refusal(const std::string& reason) { return "The application could not be loaded because " + reason + "."; }

class ClassTable : public ::testing::Test {
protected:
  // The application class has to be registered before a table is built, since the reference
  // records look it up by name.
  void SetUp() override { CreateApplicationClass(); }
};

} // namespace

TEST_F(ClassTable, BuildsDescriptorsFromRecords) {
  DataBlock d;
  OwnClass module{100, "Module1", -1, true};
  OwnClass app{28, "App", 0};
  app.handlers = {{"Open", 0x1234, 0}, {"Custom", 0x2000, 7}};
  app.menuHandlers = {{"FileQuit", 0x3000}, {"EditCopy", 0x3100}};
  app.vtable = {0x4000, 0x4004};
  OwnClass doc{104, "", 1};
  doc.interfaces = {4};  // an interface whose record comes later
  doc.methods = {{"Print", 0x5000}, {"Close", 0x5100}};
  OwnClass printable{24, "Printable"};
  printable.isInterface = true;
  printable.methods = {{"print", 0}};
  OwnClass window{28, "", 2};  // the last class derived from the application class
  // The order here fixes the indexes: 0 the reference, 1 module, 2 app, 3 doc, 4 printable, 5
  // window. The reference is spelled in lower case and must still find the application class.
  uint32_t description = writeDescription(
      d, {writeReference(d, "application"), writeClass(d, module), writeClass(d, app), writeClass(d, doc),
          writeClass(d, printable), writeClass(d, window)},
      {});
  std::string error;
  ASSERT_TRUE(velt::buildClassTable(d.image(), description, error)) << error;

  ASSERT_EQ(gClassCount, 6);
  ObjectDefinition** t = gClassDefinitions;
  EXPECT_EQ(t[0], &applicationClass);
  EXPECT_STREQ(t[1]->className.CString(), "Module1");
  EXPECT_EQ(t[1]->objectSize, 100);
  EXPECT_EQ(t[1]->super, nullptr);
  EXPECT_EQ(t[1]->constructor, nullptr);
  EXPECT_EQ(t[2]->super, &applicationClass);
  // App (2) and window (5) both descend from the application class through index 0, and the later
  // one is chosen.
  EXPECT_EQ(gApplicationClassIndex, 5);
  EXPECT_EQ(t[3]->className.Length(), 0);
  EXPECT_EQ(t[3]->super, t[1]);
  EXPECT_EQ(t[5]->super, t[2]);
  EXPECT_EQ(t[4]->bInterface, 1);
  EXPECT_EQ(t[3]->bInterface, 0);
  // Starts at 1 because entry 0 is the built-in class itself, not a descriptor made from a record
  // in this block.
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(t[i]->nTypeType, kClassType);
    EXPECT_EQ(t[i]->generation, -1);
    EXPECT_EQ(t[i]->bExternal, 0);
  }

  // Handlers and menu handlers run opposite to the record; methods keep its order.
  ASSERT_NE(t[2]->hookInstances, nullptr);
  EXPECT_STREQ(t[2]->hookInstances->name.CString(), "Custom");
  EXPECT_EQ(t[2]->hookInstances->hookId, 7);
  EXPECT_EQ(t[2]->hookInstances->toc, code(0x2000));
  EXPECT_STREQ(t[2]->hookInstances->next->name.CString(), "Open");
  EXPECT_EQ(t[2]->hookInstances->next->next, nullptr);
  EXPECT_STREQ(t[2]->menuHandlers->name.CString(), "EditCopy");
  EXPECT_EQ(t[2]->menuHandlers->next->toc, code(0x3000));
  EXPECT_STREQ(t[3]->methods->name.CString(), "Print");
  EXPECT_EQ(t[3]->methods->decl.reader.toc, code(0x5000));
  EXPECT_STREQ(t[3]->methods->next->name.CString(), "Close");
  EXPECT_EQ(t[4]->methods->decl.reader.vtableIndex, 1);

  ObjectBase* appObject = RuntimeNewObject(2);
  ASSERT_NE(appObject, nullptr);
  EXPECT_EQ(appObject->classDef, t[2]);
  // Method table indexes count from 0 here: the table is 0x4000, 0x4004, so index 1 gives 0x4004.
  EXPECT_EQ(FindVTableCode(appObject, 1), code(0x4004));
  // Open was written with hook id 0 and is found through the application's own hook of that event.
  // Custom, written with id 7, is found by that number below.
  EXPECT_EQ(FindObjectCode(appObject, ApplicationHooks[kAppOpen].hook), code(0x1234));
  EXPECT_EQ(FindObjectCode(appObject, ApplicationHooks[kAppClose].hook), nullptr);
  EXPECT_EQ(RuntimeFindHookCode(appObject, 7), code(0x2000));
  ObjectBase* docObject = RuntimeNewObject(3);
  // Method 1 of interface 4 is "print", and the class answers with its own "Print" at 0x5000, so
  // the two names are matched without regard to case. The interface's first method has index 1,
  // not 0.
  EXPECT_EQ(FindInterfaceVTableCode(docObject, 1, 4), code(0x5000));
  struct Case {
    ObjectBase* o;
    int32_t index;
    bool isa;
  } cases[] = {{docObject, 4, true}, {docObject, 1, true}, {docObject, 2, false}, {docObject, 0, false},
               {appObject, 4, false}, {appObject, 0, true}, {appObject, 5, false}};
  // Doc is its interface (4) and its super class (1), but not application (0), as the module has
  // no super class. App is not window (5), because the relation runs only from a class to its
  // super classes.
  for (const Case& c : cases) EXPECT_EQ(RuntimeObjectIsa(c.o, c.index), c.isa) << c.index;
  RuntimeUnlockObject(appObject);
  RuntimeUnlockObject(docObject);
  FailureTrap trap;
  // Six classes make 0 to 5 the valid indexes. One past the end and -1 each give null and one
  // recorded check.
  EXPECT_EQ(RuntimeNewObject(6), nullptr);
  EXPECT_EQ(RuntimeNewObject(-1), nullptr);
  EXPECT_EQ(FailureTrap::checks().size(), 2u);
}

TEST_F(ClassTable, RefusesInconsistentRecords) {
  struct Case {
    const char* what;
    // A class's index is its position here plus the number of references, since those are written
    // first. With one reference, own class 0 becomes record 1, as the messages show.
    std::vector<OwnClass> own;           // written after the references
    std::vector<std::string> references; // written first
    std::string reason;
  } cases[] = {
      {"super index past the table", {{24, "A", 5}}, {"Application"},
       "its class record 1 refers to the class index 5, outside its class table of 2 entries"},
      {"negative super index", {{24, "A", -2}}, {},
       "its class record 0 refers to the class index -2, outside its class table of 1 entries"},
      {"interface index past the table", {{24, "A", -1, false, false, {1}}}, {},
       "its class record 0 refers to the class index 1, outside its class table of 1 entries"},
      {"unknown class name", {}, {"Application", "NoSuchClass"}, "the class NoSuchClass could not be found"},
      {"own super class", {{24, "A", 0}}, {}, "its class record 0 is among its own super classes"},
      {"loop of super classes", {{24, "A", 2}, {24, "B", 0}, {24, "C", 1}}, {},
       "its class record 0 is among its own super classes"},
      {"smaller than the header", {{20, "A"}}, {}, "its class record 0 has instances smaller than the object header"},
      {"smaller than its super class", {{24, "App", 0}}, {"Application"},
       "its class record 1 has instances smaller than those of its super class"},
      {"interface method not implemented",
       {{24, "Shape", -1, false, false, {1}, {{"Draw", 0x10}}}, {24, "Sized", -1, false, true, {}, {{"Resize", 0}}}},
       {}, "the class Shape does not implement the interface Sized: it has no method Resize"},
  };
  // The loop case runs A to C to B and back to A (indexes 0, 2, 1, 0), and the record reported is
  // the first one, 0. In the last case Shape offers only Draw while Sized asks for Resize.
  for (const Case& c : cases) {
    DataBlock d;
    std::vector<uint32_t> records;
    for (const std::string& name : c.references) records.push_back(writeReference(d, name));
    for (const OwnClass& own : c.own) records.push_back(writeClass(d, own));
    uint32_t description = writeDescription(d, records, {});
    // The head of the list of registered classes. Were a refused class still linked in, the head
    // would differ after the call.
    ObjectDefinition* before = definitionList;
    std::string error;
    EXPECT_FALSE(velt::buildClassTable(d.image(), description, error)) << c.what;
    EXPECT_EQ(error, refusal(c.reason)) << c.what;
    EXPECT_EQ(definitionList, before) << c.what;  // nothing of the refused payload stays
    EXPECT_EQ(gClassCount, 0) << c.what;
    EXPECT_EQ(gApplicationClassIndex, -1) << c.what;
  }
  // The classes that remain after all the refusals must still give complete method tables.
  EXPECT_TRUE(RebuildAllVTables());
}

TEST_F(ClassTable, RefusesRecordsOutsideTheBlock) {
  // Each case damages one word of a valid two-record payload: {record, word index, new value}.
  DataBlock d;
  OwnClass shape{24, "Shape"};
  shape.methods = {{"Draw", 0x10}};
  shape.handlers = {{"Open", 0x20, 0}};
  shape.menuHandlers = {{"Quit", 0x30}};
  shape.vtable = {0x40};
  uint32_t reference = writeReference(d, "Application");
  uint32_t own = writeClass(d, shape);
  // The description starts here, as the last thing in the block: four words, namely the count 2,
  // two record addresses and the object count 0. The block therefore ends at end + 16, which the
  // damaged values below build on.
  uint32_t end = d.here();
  uint32_t description = writeDescription(d, {reference, own}, {});
  // Word offsets inside the own record: 0 kind, 1 size, 2 name, 3 super, 4 flag, 5 interface flag,
  // 6 interface count, 7 method count, 8 method name, 9 code, 10 handler count, 11 handler name,
  // 14 menu count, 15 menu name, 17 vtable size.
  struct Case {
    const char* what;
    uint32_t address;
    uint32_t value;
    std::string reason;
  } cases[] = {
      {"project description", description, 0x7FFFFFFF, "its project description lies outside its data block"},
      {"record pointer", description + 4, 0, "its class record 0 is damaged"},
      {"record pointer past the end", description + 8, end + 0x1000, "its class record 1 is damaged"},
      {"record pointer below the block", description + 8, DataBlock::kBase - 4, "its class record 1 is damaged"},
      {"name literal", reference + 4, 0xFFFFFFF0, "its class record 0 is damaged"},
      {"unknown record kind", reference, 2, "its class record 0 is of an unknown kind"},
      {"class name", own + 8, 3, "its class record 1 is damaged"},
      {"method count", own + 28, 0x40000000, "its class record 1 is damaged"},
      {"negative method count", own + 28, 0xFFFFFFFF, "its class record 1 is damaged"},
      {"method name", own + 32, end + 8, "its class record 1 is damaged"},
      {"handler count", own + 40, 1000, "its class record 1 is damaged"},
      {"handler name", own + 44, end + 12, "its class record 1 is damaged"},
      {"menu handler count", own + 56, 500, "its class record 1 is damaged"},
      {"method table size", own + 68, 6, "its class record 1 is damaged"},
  };
  // Several values sit just past a limit. A method table size of 6 is one too many, as only five
  // words follow it: its one entry and the four of the description. A name at end + 8 lies inside
  // the block, but its four-word record does not. 0xFFFFFFF0 + 16 and 0x40000000 * 4 both wrap to
  // 0 in 32 bits, so a check by plain 32-bit sums would let them through.
  for (const Case& c : cases) {
    velt::LinkImage image = d.image();
    // The image shares the block's bytes, so the old word is kept and put back at the end of the
    // round. Otherwise the damage would add up and later cases could be refused for an earlier
    // reason.
    uint32_t saved = d.read(c.address);
    std::memcpy(image.data + (c.address - DataBlock::kBase), &c.value, 4);
    ObjectDefinition* before = definitionList;
    std::string error;
    EXPECT_FALSE(velt::buildClassTable(image, description, error)) << c.what;
    EXPECT_EQ(error, refusal(c.reason)) << c.what;
    EXPECT_EQ(definitionList, before) << c.what;
    std::memcpy(image.data + (c.address - DataBlock::kBase), &saved, 4);
  }
  std::string error;
  EXPECT_TRUE(velt::buildClassTable(d.image(), description, error)) << error;  // undamaged, it loads
  EXPECT_EQ(gClassCount, 2);
}

TEST_F(ClassTable, ProjectObjects) {
  FailureTrap trap;
  DataBlock d;
  uint32_t variable = d.word(0);
  uint32_t module = writeClass(d, {100, "Module1"});
  // An instance record: kind 5, the class index and the address of the variable that receives the
  // new object.
  uint32_t instanceRecord = d.words({5, 0, variable});
  // The third word is the length of the settings in bytes, and the bytes follow the record
  // directly. Length 3 leaves out the closing zero.
  uint32_t settingsRecord = d.words({4, 0, 3});
  d.word(0x00636261);  // "abc" and a zero
  uint32_t pictureRecord = d.words({1, 0, 0, 0});
  uint32_t unknownRecord = d.words({11});
  // Objects are numbered from 1 in this order: instance, a null address, settings, picture,
  // unknown. A null address is accepted and keeps its number.
  uint32_t description = writeDescription(d, {module}, {instanceRecord, 0, settingsRecord, pictureRecord, unknownRecord});
  velt::LinkImage image = d.image();
  std::string error;
  ASSERT_TRUE(velt::buildClassTable(image, description, error)) << error;

  std::string stream;
  velt::ProjectObjectHandlers handlers;
  handlers.settings = [&stream](const uint8_t* bytes, uint32_t length, std::string&) {
    stream.assign(reinterpret_cast<const char*>(bytes), length);
    return true;
  };
  int32_t live = gActiveObjectCount;
  ASSERT_TRUE(velt::createProjectObjects(image, description, handlers, error)) << error;
  EXPECT_EQ(stream, "abc");
  // The null entry and the record of unknown kind count too, so that the later numbers do not
  // shift. Only the instance record makes an object, hence the one more below.
  EXPECT_EQ(gProjectObjectCount, 5);
  EXPECT_EQ(gActiveObjectCount, live + 1);
  ObjectBase* created = activeObjectList;
  EXPECT_EQ(created->classDef, gClassDefinitions[0]);
  EXPECT_EQ(created->refCount, 1);  // the variable's reference
  uint32_t stored = 0;
  std::memcpy(&stored, image.data + (variable - DataBlock::kBase), 4);
  // The variable is a 32-bit word, so where pointers are wider only the low half is stored and
  // compared.
  EXPECT_EQ(stored, uint32_t(uintptr_t(created)));
  EXPECT_EQ(FailureTrap::checks().size(), 1u);  // the record of unknown kind

  for (int32_t n : {0, 1, 2, 5}) EXPECT_EQ(RuntimeProjectObject(n), nullptr) << n;
  EXPECT_EQ(RuntimePictureReference(3), nullptr);
  // Emptied so that the two checks counted below come from the numbers 6 and -1 alone.
  FailureTrap::checks().clear();
  EXPECT_EQ(RuntimeProjectObject(6), nullptr);
  EXPECT_EQ(RuntimeProjectObject(-1), nullptr);
  EXPECT_EQ(FailureTrap::checks().size(), 2u);
  RuntimeUnlockObject(created);

  // A refusal from the settings reader passes through.
  handlers.settings = [](const uint8_t*, uint32_t, std::string& e) {
    e = "settings refused";
    return false;
  };
  // The instance record is handled before the settings record, so by the time of the refusal a
  // second object exists and has to be released below.
  EXPECT_FALSE(velt::createProjectObjects(image, description, handlers, error));
  EXPECT_EQ(error, "settings refused");
  RuntimeUnlockObject(activeObjectList);  // the instance of the first record, made again
}

TEST_F(ClassTable, RefusesProjectObjectsItCannotCreate) {
  struct Case {
    const char* what;
    // The words of the single project object. Only a 0 in third place stands for the variable; a 0
    // in second place is class index 0.
    std::vector<uint32_t> record;  // address of the variable: 0 means "the variable"
    std::string reason;
  } cases[] = {
      {"class index past the table", {5, 1, 0}, "its project object 1 refers to the class index 1, outside its class table of 1 entries"},
      {"negative class index", {5, 0xFFFFFFFF, 0}, "its project object 1 refers to the class index -1, outside its class table of 1 entries"},
      {"variable outside the block", {5, 0, 0x100}, "its project object 1 refers to a variable outside its data block"},
      {"truncated instance record", {5}, "its project object 1 is damaged"},
      {"settings longer than the block", {4, 0, 0x10000}, "its project object 1 is damaged"},
  };
  for (const Case& c : cases) {
    DataBlock d;
    uint32_t variable = d.word(0);
    uint32_t module = writeClass(d, {24, "Module1"});
    // The description takes four words: class count, class address, object count and object
    // address. The record written next therefore lands 16 bytes on. Adding a class or an object
    // here would change that distance.
    uint32_t description = writeDescription(d, {module}, {d.here() + 16});  // the record follows it
    // The record is the last thing in the block, so a lone kind word is cut off by the block's
    // end, and the settings length of 0x10000 has no bytes behind it.
    for (size_t i = 0; i < c.record.size(); ++i) d.word(c.record[i] == 0 && i == 2 ? variable : c.record[i]);
    velt::LinkImage image = d.image();
    std::string error;
    ASSERT_TRUE(velt::buildClassTable(image, description, error)) << error;
    int32_t live = gActiveObjectCount;
    // No settings reader is supplied: the overlong settings must be refused from the record alone.
    EXPECT_FALSE(velt::createProjectObjects(image, description, {}, error)) << c.what;
    EXPECT_EQ(error, refusal(c.reason)) << c.what;
    EXPECT_EQ(gActiveObjectCount, live) << c.what;
  }
}
