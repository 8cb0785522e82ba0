// Call-site markers and routine trailers read from exact-size buffers: the shipped markers, every
// operation with its operands and signs, skipped and unknown operations, and lists cut off at the
// end of the readable bytes (the sanitizers catch any read past them).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objects/exceptions/unwind_tables.h"
#include "tests/host/failure_trap.h"

using velt::unwind::Operation;
using velt::unwind::OperationList;

namespace {

/* Operations as text: "string-arg 0", "object-local -4", "handler 3 @12" (code at byte 12). */
std::vector<std::string> readAll(OperationList::Table table, const std::vector<uint8_t>& bytes, size_t start,
                                 long& after) {
  const uint8_t* base = bytes.data();
  OperationList list(table, base + start, base + bytes.size());
  std::vector<std::string> ops;
  Operation op;
  while (list.next(op)) {
    static const char* const names[] = {"string-arg", "object-arg", "ignore-handlers",
                                        "handler",    "string-local", "object-local"};
    std::string text = names[op.kind];
    if (op.kind == Operation::kHandler)
      text += " " + std::to_string(op.classIndex) + " @" + std::to_string(long(op.handler - uintptr_t(base)));
    else if (op.kind != Operation::kIgnoreHandlers)
      text += " " + std::to_string(op.offset);
    ops.push_back(text);
  }
  after = list.after() ? long(list.after() - base) : -1;
  return ops;
}

struct ListCase {
  const char* what;
  OperationList::Table table;
  std::vector<uint8_t> bytes;  // the list starts at byte 0
  std::vector<std::string> ops;
  long after;  // -1: cut off
  size_t internalChecks;
};

} // namespace

TEST(UnwindTables, OperationLists) {
  const auto site = OperationList::kCallSite;
  const auto trailer = OperationList::kTrailer;
  const ListCase cases[] = {
      {"no operation", site, {0x00}, {}, 1, 0},
      {"string argument 0", site, {0x01, 0x00, 0x00}, {"string-arg 0"}, 3, 0},
      {"object argument 0", site, {0x02, 0x00, 0x00}, {"object-arg 0"}, 3, 0},
      {"offsets are unsigned", site, {0x01, 0xFF, 0x02, 0x80, 0x00}, {"string-arg 255", "object-arg 128"}, 5, 0},
      {"handlers off", site, {0x07, 0x01, 0x04, 0x00}, {"ignore-handlers", "string-arg 4"}, 4, 0},
      {"unknown call-site operations", site, {0x09, 0x04, 0x07, 0x00}, {"ignore-handlers"}, 4, 2},
      {"a call-site list never ends", site, {0x07, 0x07}, {"ignore-handlers", "ignore-handlers"}, -1, 0},
      {"a call-site operand cut off", site, {0x01}, {}, -1, 0},
      {"shipped entry routine", trailer, {0x06, 0xFF, 0xFC, 0x00}, {"object-local -4"}, 4, 0},
      {"locals both ways", trailer, {0x05, 0x7F, 0xFF, 0x06, 0x80, 0x00, 0x00}, {"string-local 32767", "object-local -32768"}, 7, 0},
      {"handler forward", trailer, {0x04, 0x00, 0x03, 0x00, 0x00, 0x00, 0x09, 0x00}, {"handler 3 @12"}, 8, 0},
      {"handler backward, class -1", trailer, {0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD, 0x00}, {"handler -1 @0"}, 8, 0},
      {"handler offset big-endian", trailer, {0x04, 0x01, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00}, {"handler 258 @65539"}, 8, 0},
      {"unknown trailer operations are skipped quietly", trailer, {0x01, 0x02, 0x07, 0x05, 0x00, 0x08, 0x00},
       {"string-local 8"}, 7, 0},
      {"a trailer operand cut off", trailer, {0x05, 0xFF, 0xF8, 0x04, 0x00, 0x01, 0x00, 0x00}, {"string-local -8"}, -1, 0},
      {"an empty span", trailer, {}, {}, -1, 0},
  };
  for (const ListCase& c : cases) {
    FailureTrap trap;
    long after = 0;
    EXPECT_EQ(readAll(c.table, c.bytes, 0, after), c.ops) << c.what;
    EXPECT_EQ(after, c.after) << c.what;
    EXPECT_EQ(FailureTrap::checks().size(), c.internalChecks) << c.what;
  }
}

TEST(UnwindTables, CallSiteMarkers) {
  struct Case {
    std::vector<uint8_t> bytes;  // from the return address on
    long operations;             // -1: no marker
  } cases[] = {
      {{0xEB, 0x02, 0x2F, 0x00}, 3},
      {{0xEB, 0x04, 0x2F, 0x01, 0x00, 0x00}, 3},
      {{0xEB, 0x7F, 0x2F}, 3},        // the operations themselves lie past the readable bytes
      {{0xEB, 0x02, 0x2E, 0x00}, -1},  // another tag
      {{0xE9, 0x02, 0x2F, 0x00}, -1},  // a near jump
      {{0x83, 0xC4, 0x04}, -1},        // the caller's add esp, 4
      {{0xEB, 0x02}, -1},              // the tag would lie past the readable bytes
      {{}, -1},
  };
  for (const Case& c : cases) {
    const uint8_t* at = velt::unwind::callSiteOperations(c.bytes.data(), c.bytes.data() + c.bytes.size());
    EXPECT_EQ(at ? long(at - c.bytes.data()) : -1, c.operations) << c.bytes.size();
  }
}

TEST(UnwindTables, TrailerSearch) {
  struct Case {
    std::vector<uint8_t> bytes;
    long operations;  // -1: none
  } cases[] = {
      {{0xC9, 0xC3, 0x2F, 0x00}, 3},
      // An early return, then the final one: the first leave; ret with the tag counts.
      {{0x31, 0xC0, 0xC9, 0xC3, 0x89, 0xEC, 0xC9, 0xC3, 0x2F, 0x06, 0xFF, 0xFC, 0x00}, 9},
      {{0xC9, 0xC9, 0xC3, 0x2F}, 4},
      {{0xC9, 0xC3, 0x2E, 0xC3, 0x2F}, -1},
      {{0x90, 0xC9, 0xC3}, -1},  // the tag would lie past the readable bytes
      {{}, -1},
  };
  for (const Case& c : cases) {
    const uint8_t* at = velt::unwind::trailerOperations(c.bytes.data(), c.bytes.data() + c.bytes.size());
    EXPECT_EQ(at ? long(at - c.bytes.data()) : -1, c.operations) << c.bytes.size();
  }
}

// A whole call site as the unwinder sees it: marker, more code, the trailer; the trailer search
// starts just past the marker's closing 0.
TEST(UnwindTables, MarkerThenTrailer) {
  const std::vector<uint8_t> code = {0xEB, 0x05, 0x2F, 0x02, 0x04, 0x07, 0x00,  // marker
                                     0x83, 0xC4, 0x08,                          // add esp, 8
                                     0xC9, 0xC3, 0x2F, 0x05, 0xFF, 0xF8, 0x00};
  const uint8_t* end = code.data() + code.size();
  const uint8_t* ops = velt::unwind::callSiteOperations(code.data(), end);
  ASSERT_NE(ops, nullptr);
  long after = 0;
  EXPECT_EQ(readAll(OperationList::kCallSite, code, size_t(ops - code.data()), after),
            (std::vector<std::string>{"object-arg 4", "ignore-handlers"}));
  ASSERT_EQ(after, 7);
  const uint8_t* trailer = velt::unwind::trailerOperations(code.data() + after, end);
  ASSERT_NE(trailer, nullptr);
  EXPECT_EQ(readAll(OperationList::kTrailer, code, size_t(trailer - code.data()), after),
            std::vector<std::string>{"string-local -8"});
  EXPECT_EQ(after, long(code.size()));
}
