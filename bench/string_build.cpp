/* string_build.cpp: the yardstick of string_build.velt: the same texts built the same number of
** times with std::string += from std::string pieces (each build starting from an empty string
** without capacity), built for the same target and run under the same Wine. Writes the same lines
** to trace.log. */
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

double milliseconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

/* A piece as compiled code receives it: a string it did not make itself. */
[[gnu::noinline]] std::string piece(const char* text) { return text; }

} // namespace

int main() {
  FILE* log = std::fopen("trace.log", "w");
  if (!log) return 1;
  const std::string x = piece("x"), digits = piece("0123456789");
  for (int pass = 1; pass <= 3; ++pass) {
    std::string one, ten;
    double start = milliseconds();
    for (int build = 1; build <= 10; ++build) {
      one.clear();
      one.shrink_to_fit();
      for (int i = 1; i <= 1048576; ++i) one += x;
    }
    std::fprintf(log, "one %.3f\n", (milliseconds() - start) / 10);
    start = milliseconds();
    for (int build = 1; build <= 3; ++build) {
      ten.clear();
      ten.shrink_to_fit();
      for (int i = 1; i <= 1048576; ++i) ten += digits;
    }
    std::fprintf(log, "ten %.3f\n", (milliseconds() - start) / 3);
    std::fprintf(log, "check %zu %zu %s\n", one.size(), ten.size(), ten.substr(10485750, 10).c_str());
  }
  return std::fclose(log) == 0 ? 0 : 1;
}
