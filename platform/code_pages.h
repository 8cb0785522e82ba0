/* code_pages.h: the system's code pages for text converters: which are installed, and conversion
** between a code page's bytes and UTF-16. Windows answers with its own tables; native builds know
** UTF-8 (65001) and ISO 8859-1 (28591) only. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velt {

bool hostCodePageInstalled(uint32_t codePage);
/* bytes of codePage as UTF-16; false when the code page cannot convert them. */
bool hostWidenText(uint32_t codePage, std::string_view bytes, std::u16string& text);
/* text in codePage, characters it lacks replaced by its default character; false when the code
** page cannot convert at all. */
bool hostNarrowText(uint32_t codePage, std::u16string_view text, std::string& bytes);

} // namespace velt
