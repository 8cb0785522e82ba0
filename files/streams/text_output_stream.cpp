/* text_output_stream.cpp: "TextOutputStream": text and lines written through the mechanism, which
** buffers them; the first failure is kept in mLastError and later writes still go to the mechanism
** (a file that failed refuses them itself). */
#include "files/streams/streams.h"
#include "library/numbers/numbers.h"

namespace {

void noteFailure(TextOutputStreamObject* s) { velt::noteStreamFailure(s->mLastError, *s->mechanism); }

void write(TextOutputStreamObject* s, const stringStorage* text) {
  uint32_t length = velt::stringLength(text);
  if (length && !s->mechanism->WriteData(velt::stringText(text), length)) noteFailure(s);
}

} // namespace

extern "C" {

void VELT_CDECL TextOutputStreamWriteLine(TextOutputStreamObject* s, stringStorage* line) {
  if (!s->mechanism) return;
  velt::withoutExceptions([&] {
    write(s, line);
    if (velt::stringLength(s->m_delimiter)) write(s, s->m_delimiter);
    else if (!s->mechanism->WriteData("\r\n", 2)) noteFailure(s);
    return 0;
  });
}

void VELT_CDECL TextOutputStreamWrite(TextOutputStreamObject* s, stringStorage* line) {
  if (!s->mechanism) return;
  velt::withoutExceptions([&] {
    write(s, line);
    return 0;
  });
}

void VELT_CDECL TextOutputStreamClose(TextOutputStreamObject* s) {
  if (!s->mechanism) return;
  velt::withoutExceptions([&] {
    if (!s->mechanism->Close()) noteFailure(s);
    delete s->mechanism;
    s->mechanism = nullptr;
    return 0;
  });
}

} // extern "C"
