/* strings.h: the framework string, one pointer to shared string storage, with its 0-based
** substring functions and the comparisons the runtime's name lookups use. A handle owns one
** reference; it is null or holds a storage of length >= 1, so every empty result is null. */
#pragma once
#include <cstdint>

#include "library/strings/string_storage.h"

namespace velt {

class string {
public:
  string() = default;
  string(const string& other);
  string(string&& other) noexcept;
  /* Shares the storage, adding a reference; a storage of length 0 is the empty string. */
  string(stringStorage* storage);
  /* Copies the bytes up to the first zero; null is the empty string. */
  string(const char* text);
  /* Copies as many bytes as the first byte says; null is the empty string. */
  string(const unsigned char* lengthPrefixed);
  ~string();

  /* Assigning a handle to itself does nothing; otherwise the new storage gains its reference
  ** before the old one is released. */
  string& operator=(const string& other);
  string& operator=(string&& other) noexcept;

  /* Replaces the text by len bytes from src (left for the caller to fill when src is null); len
  ** <= 0 gives the empty string. src may point into this handle's own text. */
  void ConstructFromBuffer(const void* src, int32_t len);
  /* The storage with a reference for a new owner (compiled code); null for the empty string. */
  stringStorage* ExtractStringStorage() const;

  /* Views, valid while this handle holds its storage: length-prefixed (the length byte is at most
  ** 255) and zero-terminated; the empty string gives two static zero bytes. */
  operator unsigned char*() const;
  operator char*() const;
  char* CString() const;

  /* Byte i of the text, 0 <= i < Length(), made private first if the storage is shared. Any other
  ** i yields a scratch zero byte, never a byte of a buffer, and fails an internal check unless
  ** the string is empty and i is 0. */
  unsigned char& operator[](int32_t i);
  int32_t Length() const { return data ? data->actualLength : 0; }

  /* Unsigned byte comparison of the zero-terminated views, letter case significant. */
  int CompareWithCase(const char* text) const;

  friend string operator+(const string& a, const string& b);

private:
  static string adopt(stringStorage* owned);

  stringStorage* data = nullptr;
};

/* Positions are 0-based. A result equal to the whole of s shares its storage. */
string left(const string& s, int32_t n);
string right(const string& s, int32_t n);
string mid(const string& s, int32_t start);
string mid(const string& s, int32_t start, int32_t count);

/* b empty: a itself; a empty: b itself; otherwise a new storage. */
string operator+(const string& a, const string& b);
/* Always a new storage ending in c. */
string operator+(const string& a, char c);

/* Case-insensitive through upperMap. Against text: the zero-terminated views. Between two strings:
** the whole texts with their lengths, zero bytes included. */
bool operator==(const string& s, const char* text);
bool operator!=(const string& s, const char* text);
bool operator<(const string& s, const char* text);
bool operator<=(const string& s, const char* text);
bool operator>(const string& s, const char* text);
bool operator==(const string& a, const string& b);

/* Plain unsigned byte comparison of zero-terminated texts; null is the empty text. -1, 0 or 1. */
int ustrcmp(const char* a, const char* b);

} // namespace velt
