/* dbcs.cpp: building the character tables from the host, and the character walk (see dbcs.h).
** The walk starts at byte 1 and steps 2 bytes at a lead byte, else 1, so a lead byte in the last
** place is a character that ends past the text. */
#include "library/strings/dbcs.h"

#include <atomic>

#include "platform/charset.h"

namespace velt {

namespace {

std::atomic<const CharTables*> gCharTables{nullptr};
std::atomic<uint32_t> gGenerations{0};

const CharTables* buildCharTables() {
  auto* t = new CharTables{};
  for (int b = 0; b < 256; ++b) {
    t->dbcsTable[b] = hostIsLeadByte(uint8_t(b)) ? 1 : 0;
    t->hasDBCS = t->hasDBCS || t->dbcsTable[b];
  }
  if (!t->hasDBCS) {
    for (int b = 0; b < 256; ++b) {
      char c = char(b);
      hostUpperBytes(&c, 1);
      t->upperTable[b] = uint8_t(c);
      c = char(b);
      t->charTypeTable[b] = (hostCharType(&c, 1) & (kCharSpace | kCharBlank)) ? 1 : 0;
    }
    for (int b = 0; b < 256; ++b) {
      uint8_t u = t->upperTable[b];
      if (t->upperSourceCount[u] < 2) t->upperSources[u][t->upperSourceCount[u]] = uint8_t(b);
      if (t->upperSourceCount[u] < 3) ++t->upperSourceCount[u];
    }
  }
  t->generation = gGenerations.fetch_add(1, std::memory_order_relaxed) + 1;
  return t;
}

} // namespace

const CharTables& charTables() {
  const CharTables* t = gCharTables.load(std::memory_order_acquire);
  if (t) return *t;
  const CharTables* made = buildCharTables();
  if (gCharTables.compare_exchange_strong(t, made, std::memory_order_acq_rel)) return *made;
  delete made;  // another thread built them first; t holds its tables
  return *t;
}

bool CheckDBCSSystem() { return charTables().hasDBCS; }

void forgetCharTables() { delete gCharTables.exchange(nullptr, std::memory_order_acq_rel); }

int32_t dbcsCharCount(const CharTables& t, std::string_view text) {
  int32_t count = 0;
  for (uint32_t at = 0; at < text.size(); at += charStep(t, text, at)) ++count;
  return count;
}

int32_t DBCSCharIndexL(const CharTables& t, std::string_view text, int32_t index) {
  if (text.empty() || index <= 0) return 0;
  uint32_t at = 0;  // 0-based offset of character count
  for (int32_t count = 1; count < index && at < text.size(); ++count) at += charStep(t, text, at);
  return int32_t(at + 1);
}

int32_t DBCSCharIndexR(const CharTables& t, std::string_view text, int32_t index) {
  if (text.empty() || index <= 0) return 0;
  uint32_t at = 0;
  for (int32_t count = 1;; ++count) {
    at += charStep(t, text, at);  // at is now the 1-based position of the character's last byte
    if (count == index || at >= text.size()) return int32_t(count == index ? at : at + 1);
  }
}

int32_t dbcsCharNumberAt(const CharTables& t, std::string_view text, int64_t position) {
  int32_t number = 0;
  for (uint32_t at = 0; at < text.size(); at += charStep(t, text, at)) {
    ++number;
    if (int64_t(at) + 1 == position) return number;
  }
  return number;
}

} // namespace velt
