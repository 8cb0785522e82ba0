// Code and data relocation over blocks built by the payload writer: chains, name forms, damaged
// records, and the data relocation commands.
#include <gtest/gtest.h>

#include <map>

#include "compiler/payload/payload_writer.h"
#include "compiler/codegen/x86.h"
#include "library/strings/upper_map.h"
#include "loader/relocation.h"

namespace {

using namespace velt;

// Reads the low byte first. The uint8_t casts matter where char is signed: a byte of 0xFF would
// otherwise widen to 0xFFFFFFFF and spoil the upper bits.
uint32_t load32(const std::string& s, uint32_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
         uint32_t(uint8_t(s[at + 3])) << 24;
}

/* Knows two routines; records what it is asked. */
struct FakeResolver : RoutineResolver {
  std::map<std::string, uint32_t> routines{{"lineTrace", 0x500000}, {"RuntimeInit", 0x600000}};
  std::vector<std::pair<std::string, std::string>> externals;
  std::vector<std::pair<std::string, uint32_t>> deferred;
  bool findRoutine(std::string_view name, uint32_t& address) override {
    // The comparison ignores case, which lets RUNTIMEINIT find RuntimeInit.
    for (auto& [known, at] : routines)
      if (namesEqual(known, name)) { address = at; return true; }
    return false;
  }
  bool findExternal(std::string_view lib, std::string_view fn, uint32_t& address, std::string& error) override {
    // Recorded before the refusal, so a test can check how a name was split even when linking
    // fails.
    externals.emplace_back(lib, fn);
    if (lib.empty()) { error = "no library"; return false; }
    address = 0x700000;
    return true;
  }
  // Patches nothing; the head is kept so that the chain can be patched later.
  void addDeferred(std::string_view name, uint32_t head) override { deferred.emplace_back(name, head); }
};

// The image holds raw pointers into the strings of blocks, so those strings must not be resized or
// replaced while the image is in use.
struct Linked {
  PayloadBlocks blocks;
  LinkImage image;
  bool ok;
  std::string error;
};

Linked link(PayloadBlocks blocks, FakeResolver& resolver) {
  // The blocks move into l before their addresses are taken, because the image must point at the
  // strings kept in l and not at the parameter.
  Linked l{std::move(blocks), {}, false, {}};
  std::string& code = l.blocks.block[payload::kCode];
  std::string& data = l.blocks.block[payload::kData];
  // 0x10000 and 0x80000 are made-up load addresses. Bytes are written through the pointers, while
  // the values written are computed from these addresses.
  l.image = LinkImage{reinterpret_cast<uint8_t*>(code.data()), uint32_t(code.size()), 0x10000,
                      reinterpret_cast<uint8_t*>(data.data()), uint32_t(data.size()), 0x80000};
  const std::string& rel = l.blocks.block[payload::kCodeRelocations];
  l.ok = applyCodeRelocation(l.image, reinterpret_cast<const uint8_t*>(rel.data()), int32_t(rel.size()),
                             resolver, l.error);
  return l;
}

/* Three calls: lineTrace twice (one spelled in lower case), then one other name. */
PayloadBlocks threeCalls(const std::string& other, uint32_t* sites) {
  PayloadWriter w;
  x86::Emitter e;
  // callOpen returns the offset of the call's 4-byte operand; the caller gets it in sites to
  // inspect or damage that operand later.
  w.addCallSite("lineTrace", sites[0] = e.callOpen());
  w.addCallSite("lineTrace", sites[1] = e.callOpen());
  w.addCallSite(other, sites[2] = e.callOpen());
  e.ret();
  w.code() = e.bytes();
  return w.build();
}

} // namespace

TEST(CodeRelocation, ChainsGetDisplacements) {
  FakeResolver r;
  uint32_t sites[3];
  Linked l = link(threeCalls("RUNTIMEINIT", sites), r);
  ASSERT_TRUE(l.ok) << l.error;
  const std::string& code = l.blocks.block[payload::kCode];
  // An x86 call counts from the end of its operand, hence the + 4. For an operand at offset 1 the
  // value is 0x500000 - 0x10005 = 0x4EFFFB.
  EXPECT_EQ(load32(code, sites[0]), 0x500000u - (0x10000 + sites[0] + 4));
  EXPECT_EQ(load32(code, sites[1]), 0x500000u - (0x10000 + sites[1] + 4));
  EXPECT_EQ(load32(code, sites[2]), 0x600000u - (0x10000 + sites[2] + 4));
}

TEST(CodeRelocation, NameForms) {
  uint32_t sites[3];
  {
    FakeResolver r;
    // After "!X" comes the library up to the next "!", then the routine.
    Linked l = link(threeCalls("!Xuser32.dll!MessageBeep", sites), r);
    ASSERT_TRUE(l.ok) << l.error;
    ASSERT_EQ(r.externals.size(), 1u);
    EXPECT_EQ(r.externals[0], std::make_pair(std::string("user32.dll"), std::string("MessageBeep")));
  }
  {
    FakeResolver r;  // no "!" after the prefix: empty library, the whole text is the routine
    Linked l = link(threeCalls("!XMessageBeep", sites), r);
    // The failure comes from findExternal, which refuses an empty library after recording the
    // request.
    EXPECT_FALSE(l.ok);
    ASSERT_EQ(r.externals.size(), 1u);
    EXPECT_EQ(r.externals[0], std::make_pair(std::string(), std::string("MessageBeep")));
  }
  {
    FakeResolver r;  // deferred: recorded without "!", call site left as it was
    Linked l = link(threeCalls("!MFolderItem!Open", sites), r);
    ASSERT_TRUE(l.ok) << l.error;
    ASSERT_EQ(r.deferred.size(), 1u);
    EXPECT_EQ(r.deferred[0].first, "MFolderItem!Open");
    EXPECT_EQ(r.deferred[0].second, sites[2]);
    EXPECT_EQ(load32(l.blocks.block[payload::kCode], sites[2]), 0u);  // the chain's end, untouched

    // The copied image still points at the same code bytes, so the patch shows in l.blocks. The
    // head handed to addDeferred is all that is needed to finish the chain once an address is
    // known.
    LinkImage image = l.image;
    ASSERT_TRUE(patchCallChain(image, sites[2], 0x900000));
    EXPECT_EQ(load32(l.blocks.block[payload::kCode], sites[2]), 0x900000u - (0x10000 + sites[2] + 4));
  }
  {
    FakeResolver r;
    // A name without a "!" prefix goes to findRoutine, and the message must name the routine that
    // was not found.
    Linked l = link(threeCalls("RuntimeNoSuchRoutine", sites), r);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.error, "The application could not be loaded because the runtime routine "
                       "RuntimeNoSuchRoutine could not be found.");
  }
}

TEST(CodeRelocation, DeferredNameSplits) {
  // The first character is the kind. The text up to the first "!" is the class and the rest the
  // member, so a later "!" stays in the member. Without a "!" the class is empty.
  struct Case { const char* name; char kind; const char* cls; const char* member; } cases[] = {
      {"MFolderItem!Open", 'M', "FolderItem", "Open"},
      {"Gcount", 'G', "", "count"},
      {"S!width", 'S', "", "width"},
      {"WA!b!c", 'W', "A", "b!c"},
  };
  for (const Case& c : cases) {
    DeferredName d = splitDeferredName(c.name);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.className, c.cls);
    EXPECT_EQ(d.member, c.member);
  }
}

TEST(CodeRelocation, DamagedRecordsAreRefused) {
  uint32_t sites[3];
  // A call record is a kind byte, a 4-byte head, a name length and the name, so block[1][1] is the
  // low byte of the first head. The lineTrace chain runs from sites[0] to sites[1] and ends with
  // 0. A link to size - 3 leaves three bytes for a 4-byte operand, and one to sites[0] + 2 covers
  // half of the operand before it. The cut-off name announces 9 letters and has 3.
  struct Case {
    const char* what;
    void (*damage)(PayloadBlocks&, const uint32_t*);
    const char* message;
  } cases[] = {
      {"head past the end", [](PayloadBlocks& b, const uint32_t*) { b.block[1][1] = 100; }, "leave the code block"},
      {"chain into the last bytes",
       [](PayloadBlocks& b, const uint32_t* s) { b.block[0][s[1]] = char(b.block[0].size() - 3); },
       "leave the code block"},
      {"chain loops", [](PayloadBlocks& b, const uint32_t* s) { b.block[0][s[1]] = char(s[0]); }, "loop or overlap"},
      {"chains share a site",
       [](PayloadBlocks& b, const uint32_t* s) { b.block[0][s[2] + 0] = char(s[0]); }, "loop or overlap"},
      {"operands overlap",
       [](PayloadBlocks& b, const uint32_t* s) { b.block[0][s[0]] = char(s[0] + 2); }, "loop or overlap"},
      {"name cut off", [](PayloadBlocks& b, const uint32_t*) { b.block[1] += std::string("\x01\0\0\0\0\x09lin", 9); },
       "cut off"},
      {"data reference outside",
       [](PayloadBlocks& b, const uint32_t*) { b.block[1] += std::string("\x02\xFE\xFF\xFF\xFF", 5); },
       "outside the code block"},
      {"data reference cut off", [](PayloadBlocks& b, const uint32_t*) { b.block[1] += std::string("\x02\x01", 2); },
       "cut off"},
  };
  for (const Case& c : cases) {
    FakeResolver r;
    // Built anew for each case, as the damage edits the blocks in place. This call also fills
    // sites, which the damage functions use to find the operands.
    PayloadBlocks b = threeCalls("RuntimeInit", sites);
    c.damage(b, sites);
    Linked l = link(b, r);
    EXPECT_FALSE(l.ok) << c.what;
    EXPECT_NE(l.error.find(c.message), std::string::npos) << c.what << ": " << l.error;
  }
}

TEST(CodeRelocation, EdgeRecords) {
  PayloadWriter w;
  x86::Emitter e;
  w.addNamedReference("RuntimeNoSuchRoutine");  // head 0: nothing to link, name never looked up
  // The operand starts as an offset into the data block, and relocation adds the block's address:
  // 0x80000 + 0x24 = 0x80024.
  uint32_t ref = e.pushImm(0x24);
  w.addCodeDataReference(ref);
  e.ret();
  w.code() = e.bytes();
  PayloadBlocks b = w.build();
  b.block[1] = "\x07\xFF" + b.block[1];  // unknown kind bytes are skipped one by one
  FakeResolver r;
  Linked l = link(b, r);
  ASSERT_TRUE(l.ok) << l.error;
  EXPECT_EQ(load32(l.blocks.block[0], ref), 0x80000u + 0x24);

  LinkImage image;
  std::string error;
  // A size of zero or less succeeds without reading the block, so null is accepted there.
  EXPECT_TRUE(applyCodeRelocation(image, nullptr, 0, r, error));
  EXPECT_TRUE(applyCodeRelocation(image, nullptr, -5, r, error));
}

TEST(DataRelocation, Commands) {
  std::string data(8192, '\0');
  // The code pointer can be null because data relocation uses only the address of the code block.
  LinkImage image{nullptr, 0, 0x10000, reinterpret_cast<uint8_t*>(data.data()), uint32_t(data.size()), 0x80000};
  auto apply = [&](std::vector<uint16_t> words, bool oddByte = false) {
    std::string block;
    for (uint16_t w : words) block += {char(w & 0xFF), char(w >> 8)};
    if (oddByte) block += '\x40';
    std::string error;
    bool ok = applyDataRelocation(image, reinterpret_cast<const uint8_t*>(block.data()), uint32_t(block.size()), error);
    // An empty string means success, so a failure that left no message gets a text of its own and
    // cannot pass as one.
    return ok ? std::string() : error.empty() ? "failed without a message" : error;
  };
  // The low bits of a command hold a count minus one: 0x4000 fills one word with the code address,
  // 0x4201 fills two with the data address. Each fill moves the cursor on by 4 bytes per word. The
  // odd byte at the end is ignored.
  EXPECT_EQ(apply({0x4000, 0x4201, 0x4600, 0x1234, 0x8FFF, 0x4200}, true), "");
  EXPECT_EQ(load32(data, 0), 0x10000u);
  EXPECT_EQ(load32(data, 4), 0x80000u);
  EXPECT_EQ(load32(data, 8), 0x80000u);
  EXPECT_EQ(load32(data, 12), 0x10000u);
  EXPECT_EQ(load32(data, 16), 0u);             // 0x1234 is ignored: the cursor stays
  EXPECT_EQ(load32(data, 16 + 4096), 0x80000u);  // 0x8FFF moved the cursor 4,096 bytes

  // Clears the results of the previous run. The size must stay at 8,192, since the image points
  // into this buffer and growth could move it.
  data.assign(8192, '\0');
  EXPECT_EQ(apply({0x41FF}), "");  // 512 code words
  EXPECT_EQ(load32(data, 511 * 4), 0x10000u);
  EXPECT_EQ(load32(data, 512 * 4), 0u);

  data.assign(8192, '\0');
  EXPECT_EQ(apply({0x8FFF, 0x87FF, 0x41FF}), "");  // 6,144 + 2,048 bytes: ends exactly at the end
  // 0x8803 moves the cursor by 0x803 + 1 = 2,052 bytes, so the fill would end at 8,196, 4 bytes
  // past the block.
  std::string error = apply({0x8FFF, 0x8803, 0x41FF});  // 6,148 + 2,048 bytes: one word too many
  EXPECT_NE(error.find("runs past the end of the data block"), std::string::npos) << error;
}
