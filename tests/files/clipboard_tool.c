/* clipboard_tool.c: a second program using the clipboard, for the tests. "get FILE" writes the
** clipboard's text to FILE (nothing when it holds none); "set TEXT" puts TEXT and a bitmap of 3 x 2
** pixels on the clipboard. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

/* Another program may hold the clipboard open for a moment: try for up to two seconds. */
static int openClipboard(HWND owner) {
  for (int i = 0; i < 200; ++i) {
    if (OpenClipboard(owner)) return 1;
    Sleep(10);
  }
  return 0;
}

static int get(const char* path) {
  FILE* out = fopen(path, "wb");
  if (!out || !openClipboard(NULL)) return 1;
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? (const char*)GlobalLock(data) : NULL;
  if (text) {
    fputs(text, out);
    GlobalUnlock(data);
  }
  CloseClipboard();
  fclose(out);
  return 0;
}

/* A device-independent bitmap of 3 x 2 pixels at 24 bits, as a drawing program leaves one. */
static HGLOBAL bitmapBlock(void) {
  BITMAPINFOHEADER header = {sizeof header, 3, 2, 1, 24, BI_RGB, 24, 2835, 2835, 0, 0};
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof header + 24);  // rows of 9 bytes padded to 12
  memcpy(GlobalLock(block), &header, sizeof header);
  GlobalUnlock(block);
  return block;
}

/* Puts the text and a bitmap on the clipboard. */
static int set(const char* text) {
  HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
  if (!openClipboard(owner)) return 1;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
  memcpy(GlobalLock(block), text, strlen(text) + 1);
  GlobalUnlock(block);
  int ok = SetClipboardData(CF_TEXT, block) != NULL && SetClipboardData(CF_DIB, bitmapBlock()) != NULL;
  CloseClipboard();
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "get") == 0) return get(argv[2]);
  if (argc == 3 && strcmp(argv[1], "set") == 0) return set(argv[2]);
  fprintf(stderr, "usage: clipboard_tool get FILE | set TEXT\n");
  return 2;
}
