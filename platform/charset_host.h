/* charset_host.h: what native builds add to the stand-in of charset.h, for tests. The stand-in
** is a single-byte Windows-1252 system in the en-US locale unless a test makes it a double-byte
** one, to run the double-byte paths of the string functions natively. */
#pragma once

namespace velt {

/* true: the stand-in becomes a Shift-JIS (code page 932) style system: lead bytes 0x81-0x9F and
** 0xE0-0xFC, letter case for a-z and A-Z only, 0x81 0x40 the one double-byte white space.
** false: back to Windows-1252. Tables built from the old system must be rebuilt by the caller. */
void setHostDoubleByteSystem(bool on);

} // namespace velt
