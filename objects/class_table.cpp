/* class_table.cpp: the payload's class records and project object records turned into the class
** table, descriptors and project objects. Records are 32-bit little-endian words at 32-bit
** addresses inside the data block; every read is checked against the block before it happens. */
#include <algorithm>
#include <string>
#include <vector>

#include "library/failure_hooks.h"
#include "loader/payload.h"
#include "objects/objects.h"

ObjectDefinition** gClassDefinitions;
int32_t gClassCount;
int32_t gApplicationClassIndex = -1;

namespace velt {

namespace {

enum : uint32_t { kOwnClass = 0, kClassReference = 1 };
enum : uint32_t {
  kPictureObject = 1, kMenuBarObject = 2, kMovieObject = 3, kSettingsObject = 4, kInstanceObject = 5, kSoundObject = 6,
  kLastObjectKind = 10
};

/* The count bytes at address, or null unless they all lie inside the data block. */
uint8_t* dataAt(const LinkImage& image, uint32_t address, uint64_t count) {
  if (address < image.dataBase) return nullptr;
  uint64_t offset = address - image.dataBase;
  if (offset > image.dataSize || count > image.dataSize - offset) return nullptr;
  return image.data + offset;
}

uint32_t littleEndian32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

template <class T>
T codeAt(uint32_t address) {
  return reinterpret_cast<T>(uintptr_t(address));
}

/* Reads consecutive words of one record. */
class RecordReader {
public:
  RecordReader(const LinkImage& image, uint32_t address) : image_(image), at_(address) {}
  bool word(uint32_t& out) {
    const uint8_t* p = dataAt(image_, at_, 4);
    if (!p) return false;
    out = littleEndian32(p);
    at_ += 4;
    return true;
  }
  /* A count of entries of entryWords words each, all of which must lie in the block. */
  bool count(int32_t& out, uint32_t entryWords) {
    uint32_t n = 0;
    if (!word(n) || int32_t(n) < 0 || !dataAt(image_, at_, uint64_t(n) * entryWords * 4)) return false;
    out = int32_t(n);
    return true;
  }
  /* What is left of the data block from the reader on. */
  uint8_t* rest(uint32_t& available) {
    uint8_t* p = dataAt(image_, at_, 0);
    available = p ? uint32_t(image_.dataSize - (at_ - image_.dataBase)) : 0;
    return p;
  }
  /* The next count bytes, in place; the reader moves past them. */
  uint8_t* bytes(uint32_t count) {
    uint8_t* p = dataAt(image_, at_, count);
    if (p) at_ += count;
    return p;
  }

private:
  const LinkImage& image_;
  uint32_t at_;
};

/* A string literal of the data block (a ready-made string record); address 0 is the empty text. */
bool readLiteral(const LinkImage& image, uint32_t address, string& out) {
  out = string();
  if (address == 0) return true;
  const uint8_t* record = dataAt(image, address, 16);
  if (!record) return false;
  uint32_t text = littleEndian32(record + 4);
  int32_t length = int32_t(littleEndian32(record + 12));
  if (length <= 0) return true;
  const uint8_t* bytes = dataAt(image, text, 1 + uint64_t(length));
  if (!bytes) return false;
  out.ConstructFromBuffer(bytes + 1, length);
  return true;
}

template <class T>
void deleteList(T* head) {
  while (head) {
    T* next = head->next;
    delete head;
    head = next;
  }
}

/* Frees a descriptor made from a refused payload (already off definitionList). */
void discardDefinition(ObjectDefinition* cls) {
  deleteList(cls->methods);
  deleteList(cls->hookInstances);
  deleteList(cls->menuHandlers);
  for (ObjectDefinitionInterface* e = cls->interfaces; e; e = e->next) delete[] e->vtable;
  deleteList(cls->interfaces);
  delete[] cls->vtable;
  delete cls;
}

/* What a class record says about other entries of the class table; linked once all exist. */
struct RecordLinks {
  bool own = false;
  int32_t superIndex = -1;
  std::vector<int32_t> interfaces;
};

class ClassTableBuilder {
public:
  ClassTableBuilder(const LinkImage& image, std::string& error)
      : image_(image), error_(error), oldHead_(definitionList) {}

  bool build(uint32_t description) {
    if (readTable(description) && linkRecords() && checkSuperChains() && checkSizes() && rebuildTables()) {
      publish();
      return true;
    }
    discard();
    return false;
  }

private:
  bool fail(const std::string& reason) {
    error_ = loadFailure(reason);
    return false;
  }
  bool damaged(int32_t index) { return fail("its class record " + std::to_string(index) + " is damaged"); }
  bool checkIndex(int32_t record, int32_t index) {
    if (index >= 0 && index < int32_t(table_.size())) return true;
    return fail("its class record " + std::to_string(record) + " refers to the class index " + std::to_string(index) +
                ", outside its class table of " + std::to_string(table_.size()) + " entries");
  }

  bool readTable(uint32_t description) {
    RecordReader in(image_, description);
    int32_t count = 0;
    if (!in.count(count, 1)) return fail("its project description lies outside its data block");
    table_.assign(size_t(count), nullptr);
    links_.assign(size_t(count), RecordLinks{});
    for (int32_t i = 0; i < count; ++i) {
      uint32_t address = 0;
      in.word(address);
      if (!readRecord(i, address)) return false;
    }
    return true;
  }

  bool readRecord(int32_t index, uint32_t address) {
    RecordReader in(image_, address);
    uint32_t kind = 0;
    if (address == 0 || !in.word(kind)) return damaged(index);
    if (kind == kOwnClass) return readOwnClass(index, in);
    if (kind != kClassReference) return fail("its class record " + std::to_string(index) + " is of an unknown kind");
    uint32_t name = 0;
    string className;
    if (!in.word(name) || !readLiteral(image_, name, className)) return damaged(index);
    table_[size_t(index)] = findClassByName(textOf(className));
    if (!table_[size_t(index)]) return fail("the class " + std::string(textOf(className)) + " could not be found");
    return true;
  }

  bool readOwnClass(int32_t index, RecordReader& in) {
    ObjectDefinition* cls = newObjectDefinition();
    table_[size_t(index)] = cls;
    RecordLinks& links = links_[size_t(index)];
    links.own = true;
    uint32_t size = 0, name = 0, super = 0, lifecycle = 0, flag = 0;
    if (!in.word(size) || !in.word(name) || !readLiteral(image_, name, cls->className) || !in.word(super) ||
        !in.word(lifecycle))
      return damaged(index);
    if (int32_t(size) < kObjectHeaderSize)
      return fail("its class record " + std::to_string(index) + " has instances smaller than the object header");
    cls->objectSize = int32_t(size);
    links.superIndex = int32_t(super);
    if (lifecycle) {
      uint32_t constructor = 0, destructor = 0;
      if (!in.word(constructor) || !in.word(destructor)) return damaged(index);
      cls->constructor = codeAt<ObjectLifecycle>(constructor);
      cls->destructor = codeAt<ObjectLifecycle>(destructor);
    }
    if (!in.word(flag)) return damaged(index);
    cls->bInterface = uint8_t(flag) != 0;
    if (!readInterfaces(in, links) || !readMethods(in, cls) || !readHandlers(in, cls) || !readMenuHandlers(in, cls) ||
        !readMethodTable(in, cls))
      return damaged(index);
    return true;
  }

  bool readInterfaces(RecordReader& in, RecordLinks& links) {
    int32_t n = 0;
    if (!in.count(n, 1)) return false;
    links.interfaces.resize(size_t(n));
    for (int32_t& i : links.interfaces) {
      uint32_t word = 0;
      in.word(word);
      i = int32_t(word);
    }
    return true;
  }

  /* Appended in record order; an interface's entries are names only. */
  bool readMethods(RecordReader& in, ObjectDefinition* cls) {
    uint32_t entryWords = cls->bInterface ? 1 : 2;
    int32_t n = 0;
    if (!in.count(n, entryWords)) return false;
    ObjectMethod** tail = &cls->methods;
    for (int32_t i = 0; i < n; ++i) {
      uint32_t name = 0, code = 0;
      in.word(name);
      if (!cls->bInterface) in.word(code);
      auto* m = new ObjectMethod{};
      *tail = m;
      tail = &m->next;
      if (!readLiteral(image_, name, m->name)) return false;
      m->decl.sName = m->name.CString();
      m->decl.reader.toc = codeAt<CodeAddress>(code);
    }
    return true;
  }

  /* Pushed in front, so the list runs opposite to the record. */
  bool readHandlers(RecordReader& in, ObjectDefinition* cls) {
    int32_t n = 0;
    if (!in.count(n, 3)) return false;
    for (int32_t i = 0; i < n; ++i) {
      uint32_t name = 0, code = 0, hookId = 0;
      in.word(name);
      in.word(code);
      in.word(hookId);
      cls->hookInstances = new ObjectHookInstance{cls->hookInstances, {}, int32_t(hookId), codeAt<CodeAddress>(code)};
      if (!readLiteral(image_, name, cls->hookInstances->name)) return false;
    }
    return true;
  }

  bool readMenuHandlers(RecordReader& in, ObjectDefinition* cls) {
    int32_t n = 0;
    if (!in.count(n, 2)) return false;
    for (int32_t i = 0; i < n; ++i) {
      uint32_t name = 0, code = 0;
      in.word(name);
      in.word(code);
      cls->menuHandlers = new ObjectMenuHandler{cls->menuHandlers, {}, codeAt<CodeAddress>(code)};
      if (!readLiteral(image_, name, cls->menuHandlers->name)) return false;
    }
    return true;
  }

  bool readMethodTable(RecordReader& in, ObjectDefinition* cls) {
    int32_t n = 0;
    if (!in.count(n, 1)) return false;
    cls->vtableSize = n;
    cls->vtable = n ? new CodeAddress[size_t(n)] : nullptr;
    for (int32_t i = 0; i < n; ++i) {
      uint32_t code = 0;
      in.word(code);
      cls->vtable[i] = codeAt<CodeAddress>(code);
    }
    return true;
  }

  /* Super classes and interfaces, once every entry of the table exists (so a record may name an
  ** interface whose record comes after it). Interfaces are pushed in front, in record order. */
  bool linkRecords() {
    for (size_t i = 0; i < table_.size(); ++i) {
      const RecordLinks& links = links_[i];
      if (!links.own) continue;
      if (links.superIndex != -1) {
        if (!checkIndex(int32_t(i), links.superIndex)) return false;
        table_[i]->super = table_[size_t(links.superIndex)];
      }
      for (int32_t iface : links.interfaces) {
        if (!checkIndex(int32_t(i), iface)) return false;
        table_[i]->addInterface(table_[size_t(iface)]);
      }
    }
    return true;
  }

  /* Every chain must end: a loop of super classes would hang each walk up the chain. Built-in
  ** chains end by construction, so only the payload's own records are followed. */
  bool checkSuperChains() {
    enum : uint8_t { kUnseen, kOnPath, kEnds };
    std::vector<uint8_t> state(table_.size(), kUnseen);
    for (size_t start = 0; start < table_.size(); ++start) {
      size_t i = start;
      while (links_[i].own && state[i] == kUnseen && links_[i].superIndex != -1) {
        state[i] = kOnPath;
        i = size_t(links_[i].superIndex);
      }
      if (state[i] == kOnPath)
        return fail("its class record " + std::to_string(start) + " is among its own super classes");
      for (i = start; state[i] == kOnPath; i = size_t(links_[i].superIndex)) state[i] = kEnds;
      state[i] = kEnds;
    }
    return true;
  }

  /* A subclass holds its super class's fields: built-in code writes them. */
  bool checkSizes() {
    for (size_t i = 0; i < table_.size(); ++i) {
      const ObjectDefinition* cls = table_[i];
      if (links_[i].own && cls->super && cls->objectSize < cls->super->objectSize)
        return fail("its class record " + std::to_string(i) + " has instances smaller than those of its super class");
    }
    return true;
  }

  bool rebuildTables() {
    std::string why;
    return rebuildAllVTables(why) || fail(why);
  }

  void publish() {
    delete[] gClassDefinitions;
    gClassCount = int32_t(table_.size());
    gClassDefinitions = new ObjectDefinition*[table_.size()];
    std::copy(table_.begin(), table_.end(), gClassDefinitions);
    gApplicationClassIndex = -1;
    for (size_t i = 0; i < table_.size(); ++i)
      if (links_[i].own && classInChain(table_[i], &applicationClass)) gApplicationClassIndex = int32_t(i);
  }

  /* The descriptors this build made are the newest on definitionList. */
  void discard() {
    while (definitionList != oldHead_) {
      ObjectDefinition* cls = definitionList;
      definitionList = cls->nextDefinition;
      discardDefinition(cls);
    }
    delete[] gClassDefinitions;
    gClassDefinitions = nullptr;
    gClassCount = 0;
    gApplicationClassIndex = -1;
  }

  const LinkImage& image_;
  std::string& error_;
  ObjectDefinition* const oldHead_;
  std::vector<ObjectDefinition*> table_;
  std::vector<RecordLinks> links_;
};

bool refuse(std::string& error, const std::string& reason) {
  error = loadFailure(reason);
  return false;
}

/* The settings stream: a list pointer (nothing to do with it), a byte length and the bytes. */
bool readSettingsRecord(RecordReader& in, const std::string& which, const ProjectObjectHandlers& handlers,
                        std::string& error) {
  uint32_t list = 0, length = 0;
  const uint8_t* stream = nullptr;
  if (!in.word(list) || !in.word(length) || !(stream = in.bytes(length))) return refuse(error, which + " is damaged");
  return !handlers.settings || handlers.settings(stream, length, error);
}

/* The menu bar: a byte length and its description. */
bool readMenuBarRecord(RecordReader& in, const std::string& which, const ProjectObjectHandlers& handlers,
                       std::string& error) {
  uint32_t length = 0;
  const uint8_t* description = nullptr;
  if (!in.word(length) || !(description = in.bytes(length))) return refuse(error, which + " is damaged");
  std::string why;
  if (!handlers.menuBar || handlers.menuBar(description, length, why)) return true;
  return refuse(error, "its menu bar is damaged (" + why + ")");
}

/* A picture: its transparency flag and its record, in place; the object becomes project object
** number. */
bool readPictureObject(RecordReader& in, int32_t number, const std::string& which, const ProjectObjectHandlers& handlers,
                       std::string& error) {
  uint32_t transparent = 0, available = 0;
  const uint8_t* record = nullptr;
  if (!in.word(transparent) || !(record = in.rest(available))) return refuse(error, which + " is damaged");
  if (!handlers.picture) return true;
  std::string why;
  ObjectBase* picture = handlers.picture(record, available, int32_t(transparent), why);
  if (!picture) return refuse(error, "its picture " + std::to_string(number) + " is damaged (" + why + ")");
  projectObjects[number] = picture;
  return true;
}

/* A new instance of a class, stored with its reference into a global variable. */
bool createInstanceRecord(const LinkImage& image, RecordReader& in, const std::string& which, std::string& error) {
  uint32_t classIndex = 0, variable = 0;
  if (!in.word(classIndex) || !in.word(variable)) return refuse(error, which + " is damaged");
  if (int32_t(classIndex) < 0 || int32_t(classIndex) >= gClassCount)
    return refuse(error, which + " refers to the class index " + std::to_string(int32_t(classIndex)) +
                             ", outside its class table of " + std::to_string(gClassCount) + " entries");
  uint8_t* slot = dataAt(image, variable, 4);
  if (!slot) return refuse(error, which + " refers to a variable outside its data block");
  uint32_t instance = uint32_t(uintptr_t(CreateInstance(gClassDefinitions[classIndex])));
  for (int i = 0; i < 4; ++i) slot[i] = uint8_t(instance >> (8 * i));
  return true;
}

/* A stored movie (a file-resource index) or sound (a byte length, then the samples in place): the
** object its handler makes is kept under the record's number. */
bool createMediaRecord(RecordReader& in, uint32_t kind, int32_t number, const std::string& which,
                       const ProjectObjectHandlers& handlers, std::string& error) {
  uint32_t word = 0;
  if (!in.word(word)) return refuse(error, which + " is damaged");
  ObjectBase* object = nullptr;
  if (kind == kMovieObject) {
    if (handlers.movie) object = handlers.movie(int32_t(word));
  } else {
    const uint8_t* data = in.bytes(word);
    if (!data) return refuse(error, which + " holds more sound data than its data block");
    if (handlers.sound) object = handlers.sound(data, word);
  }
  projectObjects[number] = object;
  return true;
}

/* One project object record; number counts from 1. */
bool createProjectObject(const LinkImage& image, int32_t number, uint32_t address,
                         const ProjectObjectHandlers& handlers, std::string& error) {
  const std::string which = "its project object " + std::to_string(number);
  RecordReader in(image, address);
  uint32_t kind = 0;
  if (!in.word(kind)) return refuse(error, which + " is damaged");
  if (kind == kSettingsObject) return readSettingsRecord(in, which, handlers, error);
  if (kind == kMenuBarObject) return readMenuBarRecord(in, which, handlers, error);
  if (kind == kPictureObject) return readPictureObject(in, number, which, handlers, error);
  if (kind == kInstanceObject) return createInstanceRecord(image, in, which, error);
  if (kind == kMovieObject || kind == kSoundObject) return createMediaRecord(in, kind, number, which, handlers, error);
  /* Scripts, external commands, cursors and databases are objects of classes this runtime does not
  ** provide; their records are accepted and left alone. */
  if (kind < 1 || kind > kLastObjectKind) internalCheckFailed("createProjectObjects: unknown project object kind");
  return true;
}

} // namespace

bool buildClassTable(const LinkImage& image, uint32_t projectDescription, std::string& error) {
  return ClassTableBuilder(image, error).build(projectDescription);
}

bool createProjectObjects(const LinkImage& image, uint32_t projectDescription, const ProjectObjectHandlers& handlers,
                          std::string& error) {
  RecordReader in(image, projectDescription);
  int32_t classes = 0, count = 0;
  if (!in.count(classes, 1) || !in.bytes(uint32_t(classes) * 4) || !in.count(count, 1)) {
    error = loadFailure("its project description lies outside its data block");
    return false;
  }
  delete[] projectObjects;
  projectObjects = new ObjectBase*[size_t(count) + 1]{};
  gProjectObjectCount = count;
  for (int32_t j = 0; j < count; ++j) {
    uint32_t address = 0;
    in.word(address);
    if (address && !createProjectObject(image, j + 1, address, handlers, error)) return false;
  }
  return true;
}

} // namespace velt
