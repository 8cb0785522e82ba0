/* stream_classes.cpp: the three stream classes of streams.h: their descriptors, destructors (which
** close), the making of a stream around a mechanism, and the error texts of writing streams. */
#include "files/streams/streams.h"
#include "library/numbers/numbers.h"
#include "objects/accessors.h"
#include "objects/classes/class_library.h"
#include "platform/host_file.h"

// These definitions are filled in by CreateStreamClasses, which must run before the first stream
// is made from them.
ObjectDefinition textInputStreamClass;
ObjectDefinition textOutputStreamClass;
ObjectDefinition binaryStreamClass;

namespace {

// Works after an explicit close too, because closing leaves the mechanism null and a second close
// then does nothing.
void VELT_CDECL TextInputStreamDestructor(ObjectBase* o, ObjectDefinition*) {
  TextInputStreamClose(static_cast<TextInputStreamObject*>(o));
}

void VELT_CDECL TextOutputStreamDestructor(ObjectBase* o, ObjectDefinition*) {
  auto* s = static_cast<TextOutputStreamObject*>(o);
  TextOutputStreamClose(s);
  // The delimiter belongs to the stream rather than the mechanism, so its reference is released
  // here and not at close. Null means the default ending and holds no reference.
  if (s->m_delimiter) s->m_delimiter->RemoveReference();
}

void VELT_CDECL BinaryStreamDestructor(ObjectBase* o, ObjectDefinition*) {
  BinaryStreamClose(static_cast<BinaryStreamObject*>(o));
}

// Stream must be the instance layout that cls describes, since the cast is unchecked. The caller
// must not delete the mechanism afterwards, because closing the stream does.
template <class Stream>
ObjectBase* newStream(ObjectDefinition& cls, velt::RandomAccessMechanism* mechanism) {
  auto* s = static_cast<Stream*>(CreateInstance(&cls));
  s->mechanism = mechanism;
  return s;
}

} // namespace

void CreateStreamClasses() {
  static bool created = false;
  if (created) return;
  created = true;
  // The destructors are set before the classes are registered, so that a registered class already
  // has its own.
  textInputStreamClass.destructor = TextInputStreamDestructor;
  textOutputStreamClass.destructor = TextOutputStreamDestructor;
  binaryStreamClass.destructor = BinaryStreamDestructor;
  DefineLibraryClass(&textInputStreamClass, "TextInputStream");
  DefineLibraryClass(&textOutputStreamClass, "TextOutputStream");
  DefineLibraryClass(&binaryStreamClass, "BinaryStream");
}

ObjectBase* newTextInputStream(velt::RandomAccessMechanism* m) {
  return newStream<TextInputStreamObject>(textInputStreamClass, m);
}
ObjectBase* newTextOutputStream(velt::RandomAccessMechanism* m) {
  return newStream<TextOutputStreamObject>(textOutputStreamClass, m);
}
ObjectBase* newBinaryStream(velt::RandomAccessMechanism* m) { return newStream<BinaryStreamObject>(binaryStreamClass, m); }

namespace velt {

// Does not check whether anything failed: a mechanism with error 0 still yields 1. It must
// therefore be called only after a failure.
void noteStreamFailure(int32_t& lastError, const RandomAccessMechanism& mechanism) {
  if (lastError) return;
  lastError = mechanism.ErrorCode();
  if (!lastError) lastError = 1;
}

} // namespace velt

// One getter serves several classes because offset says where the number lies. For both writing
// streams that is 32: the 24-byte header, the mechanism pointer at 24 and a field at 28 come
// before it.
extern "C" stringStorage* VELT_CDECL lastErrorMessageGetter(ObjectBase* object, int32_t offset) {
  return velt::withoutExceptions(
      [&] { return velt::ownedStorage(velt::hostErrorText(*velt::fieldAt<int32_t>(object, offset))); });
}
