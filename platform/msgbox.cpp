/* msgbox.cpp: the host message box and its unattended mode (see msgbox.h). */
#include "platform/msgbox.h"

#include <windows.h>

#include <cstdio>

namespace velt {

namespace {

/* The button a person pressing Enter would choose: the default one of the box's button set. */
int defaultButton(unsigned style) {
  unsigned set = style & MB_TYPEMASK;
  unsigned which = (style & MB_DEFMASK) >> 8;  // 0, 1 or 2 for the first, second, third button
  static const int buttons[][3] = {
      {IDOK, IDOK, IDOK},           {IDOK, IDCANCEL, IDCANCEL},   {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL},      {IDYES, IDNO, IDNO},          {IDRETRY, IDCANCEL, IDCANCEL},
      {IDCANCEL, IDTRYAGAIN, IDCONTINUE}};
  if (set > 6 || which > 2) return IDOK;
  return buttons[set][which];
}

} // namespace

int hostMessageBox(const char* text, const char* caption, unsigned style) {
  char path[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("VELT_MSGBOX_LOG", path, sizeof path);
  if (n > 0 && n < sizeof path) {
    if (FILE* f = std::fopen(path, "ab")) {
      std::fprintf(f, "%s\n", text);
      std::fclose(f);
    }
    return defaultButton(style);
  }
  return MessageBoxA(nullptr, text, caption, style | MB_TASKMODAL);
}

} // namespace velt
