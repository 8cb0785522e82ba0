// string_bench: the string and number routines against the C++ standard library, side by side in
// one run: Str and Val of a million numbers (against snprintf "%.7e" and strtod), InStr and
// ReplaceAll on a 10 MB text (against std::search and a replace loop that ignore letter case the
// same way, through the same Windows-1252 upper-case table), and every field of a 100,000-field
// line read with NthField in turn (against splitting with std::string::find).
//   string_bench [megabytes]     Reports each time (the thread's processor time, best of several
//                                runs) and the ratio ours/standard (goal: at most 1.5).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <time.h>

#include "library/strings/dbcs.h"
#include "library/numbers/numbers.h"
#include "library/strings/string_functions.h"
#include "library/strings/string_routines.h"
#include "library/strings/strings.h"
#include "platform/lock.h"

namespace {

/* Processor time of this thread, so that other work on the machine does not count. */
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/* Runs f repeatedly for at least 0.2 s and returns the seconds of one run (the best of them). */
template <class F>
double timed(F f) {
  double best = 1e30, total = 0;
  for (int runs = 0; runs < 3 || total < 0.2; ++runs) {
    double start = threadSeconds();
    f();
    double t = threadSeconds() - start;
    best = std::min(best, t);
    total += t;
  }
  return best;
}

/* Keeps results alive so the work cannot be optimised away. */
volatile size_t gSink;

void report(const char* what, double ours, double standard, const char* standardName) {
  std::printf("%-34s ours %9.3f ms  %-30s %9.3f ms  ratio %.2f\n", what, ours * 1e3, standardName, standard * 1e3,
              ours / standard);
}

stringStorage* storageOf(const std::string& text) {
  velt::string s;
  s.ConstructFromBuffer(text.data(), int32_t(text.size()));
  return s.ExtractStringStorage();
}

void benchNumbers() {
  const int n = 1000000;
  std::mt19937_64 random(7);
  std::vector<double> values(n);
  for (double& v : values) v = std::ldexp(double(random() % 1000000007) / 1000000007.0, int(random() % 80) - 40);
  double ours = timed([&] {
    size_t total = 0;
    for (double v : values) {
      stringStorage* s = StringStr(v);
      total += velt::stringLength(s);
      RuntimeUnlockString(s);
    }
    gSink = total;
  });
  double standard = timed([&] {
    size_t total = 0;
    for (double v : values) {
      char buffer[32];
      std::string s(buffer, size_t(std::snprintf(buffer, sizeof buffer, "%.7e", v)));
      total += s.size();
    }
    gSink = total;
  });
  report("Str of 1,000,000 numbers", ours, standard, "snprintf %.7e to std::string");

  std::vector<stringStorage*> texts;
  std::vector<std::string> stdTexts;
  for (double v : values) {
    texts.push_back(StringStr(v));
    stdTexts.emplace_back(velt::stringText(texts.back()), velt::stringLength(texts.back()));
  }
  ours = timed([&] {
    double total = 0;
    for (stringStorage* s : texts) total += StringVal(s);
    gSink = size_t(total);
  });
  standard = timed([&] {
    double total = 0;
    for (const std::string& s : stdTexts) total += std::strtod(s.c_str(), nullptr);
    gSink = size_t(total);
  });
  report("Val of 1,000,000 numbers", ours, standard, "strtod");
  for (stringStorage* s : texts) RuntimeUnlockString(s);
}

/* Words of lower-case letters with a capital now and then, spaces and line ends: bytes text. */
std::string proseText(size_t bytes) {
  std::mt19937 random(11);
  static const char* const words[] = {"the", "drum", "kit", "Zone", "sample", "velocity", "of", "and", "key", "left"};
  std::string text;
  while (text.size() < bytes) {
    text += words[random() % 10];
    text += random() % 12 == 0 ? "\r\n" : " ";
  }
  text.resize(bytes);
  return text;
}

const uint8_t* upperTable() { return velt::charTables().upperTable; }

bool sameIgnoringCase(char a, char b) { return upperTable()[uint8_t(a)] == upperTable()[uint8_t(b)]; }

/* The standard library's search, ignoring letter case by the same table. */
size_t stdFind(const std::string& text, const std::string& search, size_t from) {
  auto it = std::search(text.begin() + ptrdiff_t(from), text.end(), search.begin(), search.end(), sameIgnoringCase);
  return it == text.end() ? std::string::npos : size_t(it - text.begin());
}

std::string stdReplaceAll(const std::string& text, const std::string& search, const std::string& replacement) {
  std::string result;
  size_t from = 0;
  for (size_t p; (p = stdFind(text, search, from)) != std::string::npos; from = p + search.size()) {
    result.append(text, from, p - from);
    result += replacement;
  }
  result.append(text, from, std::string::npos);
  return result;
}

void benchSearch(size_t bytes) {
  std::string text = proseText(bytes);
  const std::string needle = "The Drum, Kit";  // not in the text (no comma): every "t" is a candidate
  stringStorage* t = storageOf(text);
  stringStorage* n = storageOf(needle);
  double ours = timed([&] { gSink = size_t(StringInStr(1, t, n)); });
  double standard = timed([&] { gSink = stdFind(text, needle, 0); });
  report(("InStr, " + std::to_string(bytes >> 20) + " MB, not found").c_str(), ours, standard, "std::search ignoring case");
  double exact = timed([&] { gSink = text.find(needle); });
  std::printf("%-34s %48s %9.3f ms  (letter case significant)\n", "", "std::string::find", exact * 1e3);

  const std::string search = "THE", replacement = "a";
  stringStorage* s = storageOf(search);
  stringStorage* r = storageOf(replacement);
  size_t ourLength = 0, stdLength = 0;
  ours = timed([&] {
    stringStorage* result = StringReplaceAll(t, s, r);
    ourLength = velt::stringLength(result);
    RuntimeUnlockString(result);
  });
  standard = timed([&] { stdLength = stdReplaceAll(text, search, replacement).size(); });
  report(("ReplaceAll \"THE\" by \"a\", " + std::to_string(bytes >> 20) + " MB").c_str(), ours, standard,
         "std::search loop ignoring case");
  if (ourLength != stdLength) std::printf("  results differ in length: %zu and %zu\n", ourLength, stdLength);
  for (stringStorage* x : {t, n, s, r}) RuntimeUnlockString(x);
}

void benchFields() {
  const int fields = 100000;
  std::string line;
  for (int i = 0; i < fields; ++i) line += (i ? "," : "") + std::to_string(i * 7919 % 100003);
  stringStorage* l = storageOf(line);
  stringStorage* comma = storageOf(",");
  double ours = timed([&] {
    size_t total = 0;
    int32_t count = StringCountFields(l, comma);
    for (int32_t item = 1; item <= count; ++item) {
      stringStorage* f = StringNthField(l, comma, item);
      total += velt::stringLength(f);
      RuntimeUnlockString(f);
    }
    gSink = total;
  });
  double standard = timed([&] {
    size_t total = 0;
    for (size_t from = 0;;) {
      size_t p = line.find(',', from);
      std::string field = line.substr(from, p == std::string::npos ? std::string::npos : p - from);
      total += field.size();
      if (p == std::string::npos) break;
      from = p + 1;
    }
    gSink = total;
  });
  report("NthField, all of 100,000 fields", ours, standard, "std::string::find split");
  // What the runtime pays for any string result: a new storage per field, released again.
  double withStorage = timed([&] {
    size_t total = 0;
    for (size_t from = 0;;) {
      size_t p = line.find(',', from);
      size_t end = p == std::string::npos ? line.size() : p;
      stringStorage* field = storageOf(line.substr(from, end - from));
      total += velt::stringLength(field);
      RuntimeUnlockString(field);
      if (p == std::string::npos) break;
      from = p + 1;
    }
    gSink = total;
  });
  report("", ours, withStorage, "the same, a storage per field");
  RuntimeUnlockString(l);
  RuntimeUnlockString(comma);
}

} // namespace

int main(int argc, char** argv) {
  size_t megabytes = argc > 1 ? size_t(std::atol(argv[1])) : 10;
  velt::initializeMemoryCriticalSection();
  std::printf("string_bench: processor time, best of repeated runs; ratio = ours / standard library\n");
  benchNumbers();
  benchSearch(megabytes << 20);
  benchFields();
  return 0;
}
