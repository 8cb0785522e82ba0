/* text_copy.c: what text_copy.velt does, with the C library's fgets and fputs as the yardstick:
** input.txt read line by line, each line written to output.txt followed by CR LF, three times, each
** pass timed from inside. Writes each pass's time and the number of lines to trace.log in the same
** form as the Velt program. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(void) {
  static char line[65536];
  FILE* log = fopen("trace.log", "w");
  long lines = 0;
  if (!log) return 1;
  for (int pass = 1; pass <= 3; pass++) {
    LARGE_INTEGER start, end, frequency;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    FILE* source = fopen("input.txt", "rb");
    FILE* copy = fopen("output.txt", "wb");
    if (!source || !copy) return 1;
    lines = 0;
    while (fgets(line, sizeof line, source)) {
      size_t n = strcspn(line, "\r\n");
      line[n] = '\0';
      fputs(line, copy);
      fputs("\r\n", copy);
      lines++;
    }
    fclose(source);
    if (fclose(copy) != 0) return 1;
    QueryPerformanceCounter(&end);
    fprintf(log, "ms %.1f\n", (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
  }
  fprintf(log, "lines %ld\n", lines);
  return fclose(log) == 0 ? 0 : 1;
}
