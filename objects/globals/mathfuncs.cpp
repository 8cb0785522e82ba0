/* mathfuncs.cpp: the language's mathematical functions and tick counts. Doubles come in two stack
** slots and go back on the x87 stack; these routines assume only 4-byte stack alignment. */
#include <windows.h>

#include <cmath>
#include <cstdint>

extern "C" {

double RuntimeACos(double x) {
  if (x < -1.0 || x > 1.0) return std::nan("");
  return 2.0 * std::atan(std::sqrt((1.0 - x) / (1.0 + x)));
}
double RuntimeASin(double x) { return std::asin(x); }
double RuntimeATan(double x) { return std::atan(x); }
double RuntimeATan2(double y, double x) { return std::atan2(y, x); }
double RuntimeCos(double x) { return std::cos(x); }
double RuntimeExp(double x) { return std::exp(x); }
double RuntimeLog(double x) { return std::log(x); }
double RuntimePow(double x, double y) { return std::pow(x, y); }
double RuntimeSin(double x) { return std::sin(x); }
double RuntimeSqrt(double x) { return std::sqrt(x); }
double RuntimeTan(double x) { return std::tan(x); }
double RuntimeCeil(double x) { return std::ceil(x); }
double RuntimeFloor(double x) { return std::floor(x); }
double RuntimeRound(double x) { return std::floor(x + 0.5); }
double RuntimeAbs(double x) { return x < 0 ? -x : x; }
double RuntimeMax(double a, double b) { return a > b ? a : b; }
double RuntimeMin(double a, double b) { return a < b ? a : b; }

/* Units of 16 milliseconds. */
int32_t RuntimeTicks() { return int32_t(GetTickCount() >> 4); }
double RuntimeMicroseconds() { return GetTickCount() * 1000.0; }
void RuntimeBeep() { MessageBeep(MB_OK); }

} // extern "C"
