// veltc dump: the listing of a compiled program is checked against itself (class records against
// routine names, relocation chains against the calls listed, routines tiling the code block), and
// damaged payloads (cut short, bytes flipped, hostile counts and pointers) must list without harm.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "compiler/payload/dump.h"

namespace {

using namespace velt;

// Compiles a small program once, lists its payload as text and checks that text by searching it.
// The program is chosen so that the listing has a class with a destructor, a string property, a
// raised and caught exception and calls between routines. Helpers pull out a word, a set of lines
// or a count, and the tests compare one part of the listing with another. The later tests copy the
// compiled blocks, damage the copy and require the listing to finish, in the aimed cases with a
// particular note.
const char kProgram[] = R"(
Class Counter
  Name As String
  Sub Destructor()
    Trace "gone " + Name
  End Sub
  Function Describe() As String
    Return "counter " + Name
  End Function
End Class

Module Program
  Sub Risky()
    Dim c As New Counter
    Raise New OutOfBoundsException
  Exception err As OutOfBoundsException
    Trace "caught"
  End Sub

  Sub Main()
    Dim c As New Counter
    c.Name = "one"
    Trace c.Describe()
    Risky
  End Sub
End Module
)";

// The payload is built on the first call and shared by the tests after that. It is handed out as
// const, so a test that wants to damage it must take a copy first. The check inside is EXPECT
// because ASSERT needs a function that returns void.
const PayloadBlocks& compiled() {
  static PayloadBlocks blocks = [] {
    PayloadBlocks b;
    std::ostringstream errors;
    EXPECT_TRUE(lang::compileSource("dump.velt", kProgram, b, errors)) << errors.str();
    return b;
  }();
  return blocks;
}

std::string listing(const PayloadBlocks& b) {
  std::ostringstream out;
  dumpPayload(b, out);
  return out.str();
}

/* The word that follows the first occurrence of `prefix`, or "" when there is none. */
std::string wordAfter(const std::string& text, const std::string& prefix) {
  size_t at = text.find(prefix);
  if (at == std::string::npos) return "";
  at += prefix.size();
  // The word ends at a space, comma, closing bracket or line end. When none follows, find_first_of
  // gives npos, and the length stays so large that substr simply takes the rest of the text.
  return text.substr(at, text.find_first_of(" ,)\n", at) - at);
}

/* The lines of `text` that begin with `prefix`, without the prefix. */
std::vector<std::string> linesAfter(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search resumes one character after the last match, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Dump, RoutinesAreNamedFromTheClassRecords) {
  std::string out = listing(compiled());
  struct Case { const char* record; const char* routine; };
  const Case cases[] = {
      {R"("Describe" code )", "Counter.Describe"},
      {R"("Destructor" code )", "Counter.Destructor"},
      {"destructor: code ", "destructor of Counter"},
      {"entry routine: code ", "entry routine"},
  };
  for (const Case& c : cases) {
    std::string at = wordAfter(out, c.record);
    // An address is printed as "0x" and four digits, such as 0x0028. The size is checked first
    // because the next step builds a line prefix from this word, and an empty one would give a
    // misleading failure.
    ASSERT_EQ(at.size(), 6u) << c.record << "\n" << out;
    std::vector<std::string> header = linesAfter(out, "routine at code " + at + ",");
    ASSERT_EQ(header.size(), 1u) << c.routine;
    // The header still holds something like " 137 bytes, frame 8 bytes: Counter.Destructor". The
    // name starts two characters after the position of ": ".
    EXPECT_EQ(header[0].substr(header[0].find(": ") + 2), c.routine);
  }
  std::string destructor = wordAfter(out, R"("Destructor" code )");
  EXPECT_NE(out.find("call " + destructor + " (Counter.Destructor)"), std::string::npos) << out;
}

TEST(Dump, ClassRecordFields) {
  std::string out = listing(compiled());
  // The raw strings keep a backslash as written, so the last entry expects the carriage return in
  // the constant to be listed as a backslash and the letter r, not as a real line break.
  const char* expected[] = {
      R"("Counter", size 28, super none)",
      "    constructor: none\n",
      "    interface: no\n",
      "    methods: 2\n",
      "    method table: 1\n",
      R"(reference by name "OutOfBoundsException")",
      "project objects: 1",
      R"(constant 4: "An exception of class %1 was not handled.\rThe application must shut down.")",
  };
  for (const char* e : expected) EXPECT_NE(out.find(e), std::string::npos) << e << "\n" << out;
  // These two notes mark references that could not be followed, so an intact payload must list
  // without them.
  EXPECT_EQ(out.find("not relocated"), std::string::npos) << out;
  EXPECT_EQ(out.find("no string literal"), std::string::npos) << out;
}

TEST(Dump, WindowAndMenuDescriptionsAreDecoded) {
  const char* program =
      "Menu Bar\n  Menu FileMenu \"File\"\n    MenuItem FileQuit \"Quit\" Key \"Q\" As QuitMenuItem\n  End Menu\n"
      "End Menu\n"
      "Window Main\n  Title = \"Top\"\n  Left = -5\n  Control RectControl Box(2)\n    LockRight = True\n"
      "    Sub Open()\n    End Sub\n  End Control\nEnd Window\n";
  PayloadBlocks b;
  std::ostringstream errors;
  ASSERT_TRUE(lang::compileSource("w.velt", program, b, errors)) << errors.str();
  std::string out = listing(b);
  // The expected text shows how the source is changed on its way through: Key "Q" is listed with
  // Ctrl+Q, Box(2) becomes a Name and an Index, and the number -5 comes back as the string "-5".
  const char* expected[] = {
      "object 2: menu bar, 1 menus\n      menu \"File\"\n        \"Quit\" FileQuit key \"Q\" (Ctrl+Q), class ",
      "\n  Title = \"Top\"\n  Left = \"-5\"\n  control of class ",
      ": Name=\"Box\" Index=\"2\" LockRight=\"True\"\n",
      "\"Open\" code ",  // the control's handler, in its unnamed class's record
  };
  for (const char* e : expected) EXPECT_NE(out.find(e), std::string::npos) << e << "\n" << out;
}

/* Every site of every named chain is listed as a call of that name, and nothing else is. */
TEST(Dump, EveryNamedCallSiteIsListedByName) {
  std::string out = listing(compiled());
  std::vector<std::string> chains = linesAfter(out, "  named ");
  for (const std::string& chain : chains) {
    std::string name = chain.substr(0, chain.find(' '));
    // Each " 0x" on a chain line is one call site. The line end after the name keeps a name from
    // also matching a longer one that begins with it.
    EXPECT_EQ(occurrences(out, "call " + name + "\n"), occurrences(chain, " 0x")) << name;
  }
  // Without a lower limit the loop above would pass on a listing that has no chains at all.
  EXPECT_GE(chains.size(), 6u);
  for (const char* name : {"RuntimeStackCheck", "lineTrace", "RuntimeInit", "RuntimeRun", "RuntimeNewObject"})
    EXPECT_NE(out.find("call " + std::string(name) + "\n"), std::string::npos) << name;
  EXPECT_NE(out.find(R"(; data )"), std::string::npos);
  EXPECT_NE(out.find(R"("one")"), std::string::npos);
}

TEST(Dump, HandlerEntryLeadsToAListedInstruction) {
  std::string out = listing(compiled());
  std::string handler = wordAfter(out, "(OutOfBoundsException) at ");
  ASSERT_FALSE(handler.empty()) << out;
  // An instruction line starts with four spaces, the address and two more spaces. Finding the
  // handler address in that form shows that it falls on the start of an instruction, not in the
  // middle of one.
  EXPECT_NE(out.find("\n    " + handler + "  "), std::string::npos) << handler;
  EXPECT_NE(out.find("marker: handlers off"), std::string::npos);
  EXPECT_NE(out.find("object local [ebp-"), std::string::npos);
  EXPECT_NE(out.find("string local [ebp-"), std::string::npos);
}

/* The routines cover the code block exactly, each ends with ret and its trailer, and every byte
** decodes. */
TEST(Dump, RoutinesTileTheCodeBlock) {
  std::string out = listing(compiled());
  // This is the address where the next routine has to start. A routine at 0x0028 with 137 bytes
  // ends at 40 + 137 = 177, so the following header must say 0x00B1; a gap or an overlap fails
  // there.
  uint32_t next = 0;
  std::vector<std::string> routines = linesAfter(out, "routine at code ");
  for (const std::string& r : routines) {  // "0x0028, 137 bytes, frame 8 bytes: Counter.Destructor"
    EXPECT_EQ(std::stoul(r, nullptr, 16), next) << r;
    // stoul stops at the first character that is no digit, so "137 bytes" gives 137.
    next += std::stoul(r.substr(r.find(", ") + 2));
  }
  EXPECT_EQ(next, compiled().block[payload::kCode].size());
  EXPECT_EQ(routines.size(), 8u);  // two raise helpers, Destructor, Describe, the destruction routine, Risky, Main, entry
  EXPECT_EQ(occurrences(out, "short frame"), 2u);
  EXPECT_EQ(out.find("no known instruction"), std::string::npos) << out;
  EXPECT_EQ(out.find("no trailer"), std::string::npos);
}

// Stores the value lowest byte first, over bytes that must already exist: the string is not made
// longer, so at + 3 has to lie inside it.
void put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char(uint8_t(v >> (8 * i)));
}

uint32_t get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  // The step through uint8_t keeps a char with its top bit set from being sign-extended over the
  // higher bytes.
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(s[at + i])) << (8 * i);
  return v;
}

/* Damage aimed at one structure at a time, with the note the listing must then carry. */
TEST(Dump, HostilePayloadsAreReportedNotFollowed) {
  using Damage = std::function<void(PayloadBlocks&)>;
  struct Case { const char* what; Damage damage; const char* note; };
  // The reference return type is needed. Without it the lambda would return a copy and the damage
  // would never reach the payload.
  auto data = [](PayloadBlocks& b) -> std::string& { return b.block[payload::kData]; };
  // The word at offset 4 of the data block is the address of the description. That begins with the
  // class count, followed by the class pointers, so the first pointer is at description + 4.
  auto description = [&](PayloadBlocks& b) { return get32(data(b), 4); };
  auto firstClass = [&](PayloadBlocks& b) { return get32(data(b), description(b) + 4); };
  const Case cases[] = {
      {"description past the end", [&](PayloadBlocks& b) { put32(data(b), 4, 0xFFFFFFF0u); }, "outside the data block"},
      {"class count beyond the block", [&](PayloadBlocks& b) { put32(data(b), description(b), 0x7FFFFFFFu); }, "cut off"},
      {"class pointer past the end", [&](PayloadBlocks& b) { put32(data(b), description(b) + 4, 0xFFFFFFFCu); }, "cut off"},
      {"method count beyond the block",
       [&](PayloadBlocks& b) {
         // the Counter record: kind, size, name, super, lifecycle flag and two addresses, interface
         // flag, interface count, then the method count
         uint32_t rec = firstClass(b);
         // Nine words come before the method count, which puts it at byte 36 of the record.
         put32(data(b), rec + 4 * 9, 0xFFFFFFFFu);
       },
       "(class record cut off at the end of the data block)"},
      {"class pointer repeated",
       [&](PayloadBlocks& b) { put32(data(b), description(b) + 8, firstClass(b)); }, "(listed above)"},
      {"name not a literal", [&](PayloadBlocks& b) { put32(data(b), firstClass(b) + 8, 2); }, "no string literal there"},
      {"settings longer than the block",
       [&](PayloadBlocks& b) {
         uint32_t d = description(b), count = get32(data(b), d);
         // The settings address lies behind the count, the class pointers and one more word. With
         // three classes that is d + 4 + 12 + 4, or d + 20.
         uint32_t settings = get32(data(b), d + 4 + 4 * count + 4);
         put32(data(b), settings + 8, 0xFFFFFF00u);
       },
       "runs past the end of the data block"},
      {"chain loops", [](PayloadBlocks& b) {
         std::string& rel = b.block[payload::kCodeRelocations];
         // A call site in a chain holds the address of the next site. Writing the first site's own
         // address into it makes the chain lead back to itself, so a walk without a loop check
         // would not end.
         put32(b.block[payload::kCode], get32(rel, 1), get32(rel, 1));
       }, "(loops)"},
      {"trailer without its zero", [](PayloadBlocks& b) { b.block[payload::kCode] += "\xC9\xC3\x2F\x05"; },
       "(cut off at the end of the code block)"},
      {"marker past the end", [](PayloadBlocks& b) { b.block[payload::kCode] += "\xEB\x7F\x2F"; }, "no known instruction"},
      {"routine without ret", [](PayloadBlocks& b) { b.block[payload::kCode] += "\x55\x89\xE5\x90"; },
       "(runs to the end of the code block)"},
      {"empty blocks", [](PayloadBlocks& b) { b = PayloadBlocks{}; }, "data block too short"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one kind of damage from hiding or causing the note of the
    // next.
    PayloadBlocks b = compiled();
    c.damage(b);
    std::string out = listing(b);
    EXPECT_NE(out.find(c.note), std::string::npos) << c.what << "\n" << out;
  }
}

/* Every block cut short at every few bytes, and bytes flipped throughout: the listing ends. */
TEST(Dump, TruncatedAndFlippedPayloadsList) {
  const PayloadBlocks& good = compiled();
  size_t listings = 0;
  for (int block = 0; block < payload::kBlockCount; ++block) {
    size_t size = good.block[block].size();
    for (size_t cut = 0; cut < size; cut += 3) {
      PayloadBlocks b = good;
      b.block[block].resize(cut);
      // The heading must appear even when an earlier block is unusable, which shows that the
      // listing carried on to its routine section.
      EXPECT_NE(listing(b).find("routines:"), std::string::npos) << "block " << block << " cut at " << cut;
      ++listings;
    }
    for (size_t at = 0; at < size; at += 5)
      for (uint8_t mask : {uint8_t(0xFF), uint8_t(0x80)}) {
        PayloadBlocks b = good;
        b.block[block][at] = char(uint8_t(b.block[block][at]) ^ mask);
        EXPECT_NE(listing(b).find("routines:"), std::string::npos) << "block " << block << " flipped at " << at;
        ++listings;
      }
  }
  // Guards against loops that hardly ran. A block of 300 bytes gives 100 cuts and 120 flips.
  EXPECT_GT(listings, 500u);
}

} // namespace
