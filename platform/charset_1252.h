/* charset_1252.h: the Windows-1252 character set as a Western European Windows system treats each
** byte alone: its upper- and lower-case partner and its type bits (those of charset.h). Native
** builds stand in for the host with it; tests under Windows check it against the system. */
#pragma once
#include <cstdint>

namespace velt {

uint8_t cp1252Upper(uint8_t byte);
uint8_t cp1252Lower(uint8_t byte);
/* kCharUpper, kCharSpace and kCharBlank; no other bit is ever set. */
uint16_t cp1252CharType(uint8_t byte);

} // namespace velt
