/* strings.cpp: the framework string's members, substring functions and comparisons (see strings.h).
** Substrings that equal their operand share it; all others are new storages made through
** ConstructFromBuffer. Lengths are checked before any sum that could pass 32 bits. */
#include "library/strings/strings.h"

#include <climits>
#include <cstring>
#include <string_view>

#include "library/allocator.h"
#include "library/failure_hooks.h"
#include "library/strings/upper_map.h"

namespace velt {

namespace {

/* The length-prefixed view of the empty string, and directly behind it its zero-terminated view. */
unsigned char gEmptyViews[2];
/* What operator[] yields outside the text: reset to 0 on each such access, so writes harm nothing. */
unsigned char gScratchByte;

// Copies unchecked: callers have already established start >= 0, count >= 1 and start + count <=
// s.Length().
string substring(const string& s, int32_t start, int32_t count) {
  string r;
  r.ConstructFromBuffer(s.CString() + start, count);
  return r;
}

// Carries the stored length, so zero bytes inside the text take part in a comparison. The view
// borrows s and must not outlive its storage.
std::string_view bytesOf(const string& s) { return {s.CString(), size_t(s.Length())}; }

} // namespace

string::string(const string& other) : data(other.data) {
  if (data) data->AddReference();
}

string::string(string&& other) noexcept : data(other.data) { other.data = nullptr; }

// Going through shareStorage turns a storage of length 0 into null, which keeps the rule that a
// held storage has length >= 1.
string::string(stringStorage* storage) : data(shareStorage(storage)) {}

string::string(const char* text) {
  if (!text) return;
  size_t n = std::strlen(text);
  // Without the clamp a 64-bit length would wrap in the cast: 4294967297 would become 1 and
  // silently copy a single byte.
  ConstructFromBuffer(text, n > INT_MAX ? INT_MAX : int32_t(n));  // too long runs out of memory
}

string::string(const unsigned char* lengthPrefixed) {
  if (lengthPrefixed) ConstructFromBuffer(lengthPrefixed + 1, lengthPrefixed[0]);
}

string::~string() {
  if (data) data->RemoveReference();
}

string& string::operator=(const string& other) {
  if (this == &other) return *this;
  if (other.data) other.data->AddReference();
  if (data) data->RemoveReference();
  data = other.data;
  return *this;
}

string& string::operator=(string&& other) noexcept {
  if (this == &other) return *this;
  // The moved reference changes hands without touching its count; only the reference this handle
  // held before is released.
  stringStorage* old = data;
  data = other.data;
  other.data = nullptr;
  if (old) old->RemoveReference();
  return *this;
}

void string::ConstructFromBuffer(const void* src, int32_t len) {
  stringStorage* made = nullptr;
  if (len > 0) {
    made = newStringStorage(len);
    if (src) std::memcpy(made->m_stringData + 1, src, size_t(len));
  }
  // Released only after the copy, because src may lie in this very storage, as it does when
  // operator[] makes a private copy.
  if (data) data->RemoveReference();
  data = made;
}

stringStorage* string::ExtractStringStorage() const { return shareStorage(data); }

// These views bypass copy-on-write, so write through one only while this handle is the sole
// holder. The empty view is shared by all empty strings and must stay zero.
string::operator unsigned char*() const { return data ? data->m_stringData : &gEmptyViews[0]; }

string::operator char*() const { return CString(); }

char* string::CString() const {
  return reinterpret_cast<char*>(data ? data->m_stringData + 1 : &gEmptyViews[1]);
}

unsigned char& string::operator[](int32_t i) {
  if (i < 0 || i >= Length()) {
    if (i != 0 || data) internalCheckFailed("string::operator[]: index outside the text");
    gScratchByte = 0;
    return gScratchByte;
  }
  // The copy leaves the other holders' text alone and replaces data, so the return below must read
  // data again. A reference kept from here writes into shared storage if the handle is copied
  // later.
  if (data->IsShared()) ConstructFromBuffer(data->m_stringData + 1, data->actualLength);
  return data->m_stringData[1 + i];
}

int string::CompareWithCase(const char* text) const { return ustrcmp(CString(), text); }

// Takes over a reference the caller already owns. The stringStorage* constructor would add a
// second one that nobody releases. owned must be null or have length >= 1.
string string::adopt(stringStorage* owned) {
  string r;
  r.data = owned;
  return r;
}

string left(const string& s, int32_t n) {
  if (n >= s.Length()) return s;
  if (n < 1) return string();
  return substring(s, 0, n);
}

string right(const string& s, int32_t n) {
  int32_t length = s.Length();
  if (n >= length) return s;
  if (n < 1) return string();
  return substring(s, length - n, n);
}

// A negative start gives the whole text here, whereas the counted form also shortens its count.
string mid(const string& s, int32_t start) {
  int32_t length = s.Length();
  if (start < 0) start = 0;
  if (start >= length) return string();
  if (start == 0) return s;
  return substring(s, start, length - start);
}

string mid(const string& s, int32_t start, int32_t count) {
  // In 64 bits neither n += first nor length - first can overflow. For a text of 10 bytes, start
  // -2 and count 5 give first 0 and n 3: positions before the text use up count.
  int64_t length = s.Length(), first = start, n = count;
  if (first < 0) {
    n += first;
    first = 0;
  }
  if (first >= length || n < 1) return string();
  if (n > length - first) n = length - first;
  if (first == 0 && n == length) return s;
  return substring(s, int32_t(first), int32_t(n));
}

string operator+(const string& a, const string& b) { return string::adopt(concatenate(a.data, b.data)); }

string operator+(const string& a, char c) {
  int32_t la = a.Length();
  // la + 1 would not fit int32_t.
  if (la == INT_MAX) outOfMemory();
  string r;
  // The null source leaves the text bytes unset, and the new storage has one holder, so filling it
  // through the view is allowed. For "ab" and 'c', bytes 1 and 2 are copied and byte 3 is set; the
  // length byte and final zero are already written.
  r.ConstructFromBuffer(nullptr, la + 1);
  unsigned char* bytes = r;
  std::memcpy(bytes + 1, a.CString(), size_t(la));
  bytes[la + 1] = static_cast<unsigned char>(c);
  return r;
}

bool operator==(const string& s, const char* text) { return ustrcmpi(s.CString(), text) == 0; }
bool operator!=(const string& s, const char* text) { return ustrcmpi(s.CString(), text) != 0; }
bool operator<(const string& s, const char* text) { return ustrcmpi(s.CString(), text) < 0; }
bool operator<=(const string& s, const char* text) { return ustrcmpi(s.CString(), text) <= 0; }
bool operator>(const string& s, const char* text) { return ustrcmpi(s.CString(), text) > 0; }
bool operator==(const string& a, const string& b) { return ustrcmpi(bytesOf(a), bytesOf(b)) == 0; }

int ustrcmp(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  int c = std::strcmp(a, b);  // compares as unsigned char
  // strcmp promises only a sign, so it is reduced to -1, 0 or 1.
  return (c > 0) - (c < 0);
}

} // namespace velt
