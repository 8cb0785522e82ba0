/* window_description.cpp: reading and writing stored window descriptions (window_description.h).
** Body: property count, window class index, the properties as name and value strings, the control
** count and records (class index, property count, properties), the binding count and records. */
#include "ui/window_description.h"

#include "library/encoded.h"

namespace velt {

namespace {

// Turns one length-prefixed block of bytes into a WindowDescription and back.
// readWindowDescription takes the length, confines a second reader to that many bytes and hands it
// to DescriptionReader, which walks the body once, front to back, and stops at the first problem
// with a reason in the caller's string. Counts and class indexes are checked before they are used,
// and bindings come last because they are checked against the number of controls.
// writeWindowDescription emits the same fields in the same order, so a change to one side needs
// the same change in the other.
class DescriptionReader {
public:
  DescriptionReader(ByteReader& in, int32_t classCount, std::string& why) : in_(in), classCount_(classCount), why_(why) {}

  bool read(WindowDescription& out) {
    int32_t properties = 0, controls = 0, bindings = 0;
    if (!count(properties, "window properties") || !classIndex(out.classIndex, "the window") ||
        !readProperties(out.properties, properties, "the window"))
      return false;
    if (!count(controls, "controls")) return false;
    out.controls.resize(size_t(controls));
    for (int32_t i = 0; i < controls; ++i) {
      DescribedControl& c = out.controls[size_t(i)];
      std::string which = "control record " + std::to_string(i + 1);
      int32_t n = 0;
      if (!classIndex(c.classIndex, which) || !count(n, "properties of " + which) || !readProperties(c.properties, n, which))
        return false;
    }
    if (!count(bindings, "bindings")) return false;
    out.bindings.resize(size_t(bindings));
    for (int32_t i = 0; i < bindings; ++i) {
      DescribedBinding& b = out.bindings[size_t(i)];
      std::string which = "binding record " + std::to_string(i + 1);
      // The fields of a binding are read without looking at each result; ok() is asked once below,
      // before any of them is used.
      in_.readEncodedInt(b.source);
      in_.readEncodedString(b.sourcePart);
      in_.readEncodedInt(b.target);
      in_.readEncodedString(b.targetPart);
      in_.readEncodedInt(b.bindingClass);
      in_.readEncodedString(b.sourceSubPart);
      in_.readEncodedString(b.targetSubPart);
      if (!in_.ok()) return fail(which + " is cut off");
      // Source and target are positions in the control list, counted from 0: with 3 controls, 0 to
      // 2 pass and 3 fails. Without controls no binding can pass.
      if (b.source < 0 || b.source >= controls || b.target < 0 || b.target >= controls)
        return fail(which + " names a control that is not described");
      if (b.bindingClass < 0 || b.bindingClass >= classCount_) return fail(which + " names a class outside the class table");
    }
    // The body must be used up exactly, so a length that is too large is reported and not ignored.
    if (in_.remaining() != 0) return fail(std::to_string(in_.remaining()) + " bytes follow its last record");
    return true;
  }

private:
  bool fail(const std::string& reason) {
    why_ = reason;
    return false;
  }
  /* Every entry takes at least one byte, so a count beyond the bytes left is damage. */
  bool count(int32_t& n, const std::string& what) {
    if (!in_.readEncodedInt(n)) return fail("its count of " + what + " is cut off");
    // Callers resize their vectors to n straight after this, so the bound also limits the memory a
    // damaged count can claim: 1000000 with 40 bytes left is refused here.
    if (n < 0 || uint32_t(n) > in_.remaining()) return fail("its count of " + what + " (" + std::to_string(n) + ") is impossible");
    return true;
  }
  bool classIndex(int32_t& index, const std::string& which) {
    if (!in_.readEncodedInt(index)) return fail("the class of " + which + " is cut off");
    if (index < 0 || index >= classCount_)
      return fail("the class index " + std::to_string(index) + " of " + which + " is outside the class table");
    return true;
  }
  bool readProperties(std::vector<DescribedProperty>& out, int32_t n, const std::string& which) {
    out.resize(size_t(n));
    for (DescribedProperty& p : out)
      if (!in_.readEncodedString(p.name) || !in_.readEncodedString(p.value))
        return fail("a property of " + which + " is cut off");
    return true;
  }

  ByteReader& in_;
  int32_t classCount_;
  // Set only by fail, so a successful read leaves the caller's string as it was.
  std::string& why_;
};

void writeProperties(std::string& out, const std::vector<DescribedProperty>& properties) {
  for (const DescribedProperty& p : properties) {
    writeEncodedString(out, p.name);
    writeEncodedString(out, p.value);
  }
}

} // namespace

bool readWindowDescription(const uint8_t* data, uint32_t available, int32_t classCount, WindowDescription& out,
                           std::string& why) {
  ByteReader head(data, available);
  uint32_t length = 0;
  if (!head.readLittleEndian32(length)) return why = "its length is cut off", false;
  // The length does not count its own four bytes. Bytes after the body are allowed here, as
  // available may exceed what the description takes.
  if (length > head.remaining()) return why = "its length runs past the data", false;
  ByteReader body(head.position(), length);
  // A bad length leaves out untouched; a failure after this point leaves it partly filled.
  out = WindowDescription{};
  return DescriptionReader(body, classCount, why).read(out);
}

std::string writeWindowDescription(const WindowDescription& d) {
  std::string body;
  // For the window the property count comes before the class index; for each control below it is
  // the other way round.
  writeEncodedInt(body, int32_t(d.properties.size()));
  writeEncodedInt(body, d.classIndex);
  writeProperties(body, d.properties);
  writeEncodedInt(body, int32_t(d.controls.size()));
  for (const DescribedControl& c : d.controls) {
    writeEncodedInt(body, c.classIndex);
    writeEncodedInt(body, int32_t(c.properties.size()));
    writeProperties(body, c.properties);
  }
  writeEncodedInt(body, int32_t(d.bindings.size()));
  for (const DescribedBinding& b : d.bindings) {
    writeEncodedInt(body, b.source);
    writeEncodedString(body, b.sourcePart);
    writeEncodedInt(body, b.target);
    writeEncodedString(body, b.targetPart);
    writeEncodedInt(body, b.bindingClass);
    writeEncodedString(body, b.sourceSubPart);
    writeEncodedString(body, b.targetSubPart);
  }
  std::string out;
  uint32_t n = uint32_t(body.size());
  // Lowest byte first, as readLittleEndian32 expects: a body of 300 bytes gives 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out += char(n >> (8 * i));
  return out + body;
}

} // namespace velt
