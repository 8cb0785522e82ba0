/* tight_loop.c: the loop of tight_loop.velt in C, built with gcc -O0 as the yardstick: 10^8
** 32-bit additions, done three times, each pass timed from inside with GetTickCount. Writes each
** pass's time and the sum in hex to trace.log in the same form as the Velt program. */
#include <stdio.h>
#include <windows.h>

int main(void) {
  unsigned total = 0; /* wraps at 32 bits like a Velt Integer */
  int i, pass;
  FILE* log = fopen("trace.log", "w");
  if (!log) return 1;
  for (pass = 1; pass <= 3; pass++) {
    total = 0;
    DWORD start = GetTickCount();
    for (i = 1; i <= 100000000; i++) total = total + i;
    fprintf(log, "ms %lu\n", (unsigned long)(GetTickCount() - start));
  }
  fprintf(log, "sum %X\n", total);
  return fclose(log) == 0 ? 0 : 1;
}
