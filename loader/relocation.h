/* relocation.h: linking the code block and relocating the data block of a payload.
** Contract: nothing is written outside the code and data blocks; a damaged record, a chain that
** leaves the code block, loops or overlaps another chain, or an unknown routine stops linking
** with a message, and the payload must then not run. Addresses are 32-bit as the program sees
** them (base + offset), independent of where the host keeps the bytes. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

struct LinkImage {
  uint8_t* code = nullptr;
  uint32_t codeSize = 0;
  uint32_t codeBase = 0;  // address of code[0] in the running program
  uint8_t* data = nullptr;
  uint32_t dataSize = 0;
  uint32_t dataBase = 0;
};

/* What the linker asks of its surroundings. */
class RoutineResolver {
public:
  virtual ~RoutineResolver() = default;
  /* A plain name: a routine of the runtime routine table, compared without regard to case. */
  virtual bool findRoutine(std::string_view name, uint32_t& address) = 0;
  /* "!X" library "!" routine: false with the message set when either cannot be found. */
  virtual bool findExternal(std::string_view library, std::string_view routine,
                            uint32_t& address, std::string& error) = 0;
  /* Any other "!" name: kept until plug-ins are loaded (name without its leading "!"). */
  virtual void addDeferred(std::string_view name, uint32_t head) = 0;
};

/* Applies a code relocation block. A length of 0 or less succeeds at once. */
bool applyCodeRelocation(LinkImage& image, const uint8_t* block, int32_t length,
                         RoutineResolver& resolver, std::string& error);

/* Patches every call site of one chain with the displacement to target. The chain must have
** been checked by applyCodeRelocation; this still never writes outside the code block. */
bool patchCallChain(LinkImage& image, uint32_t head, uint32_t target);

/* Applies the data relocation command words (length / 2 of them). */
bool applyDataRelocation(LinkImage& image, const uint8_t* block, uint32_t length, std::string& error);

/* After relocation: the data header exists and the entry routine lies in the code block. */
bool checkEntryRoutine(const LinkImage& image, uint32_t& entry, std::string& error);

/* Splits a deferred name (without its "!"): kind letter, class part, member part. */
struct DeferredName {
  char kind = 0;
  std::string_view className;
  std::string_view member;
};
DeferredName splitDeferredName(std::string_view name);

} // namespace velt
