/* dump.cpp: listing payloads. The listing never trusts the payload: chains are walked with a step
** limit, every word is read through a bounds check, records cut off at the end of their block are
** reported as such, and every loop advances through its block, so any input ends. */
#include "compiler/payload/dump.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "compiler/codegen/disasm.h"
#include "compiler/payload/pack.h"
#include "abi/unwind_format.h"
#include "loader/payload.h"
#include "loader/settings.h"
#include "ui/menu_description.h"
#include "ui/picture_record.h"
#include "ui/window_description.h"

namespace velt {

using x86::hex;

namespace {

// Reads a little-endian word. An offset too near the end gives 0, the same as a stored zero, so
// callers that must tell the two apart check the bounds first.
uint32_t load32(const std::string& s, size_t at) {
  if (at + 4 > s.size()) return 0;
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
         uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

std::string twoDigits(uint8_t b) { return {"0123456789ABCDEF"[b >> 4], "0123456789ABCDEF"[b & 15]}; }

/* What the later sections learn from the earlier ones: relocations name call sites and mark
** address words, the project description names routines and classes. */
struct Context {
  // The key is the offset of the call's 4-byte operand, not of its opcode, which is what the
  // decoder reports as relAt.
  std::map<uint32_t, std::string> callSites;                  // call operand offset -> routine
  std::set<uint32_t> codeDataRefs;                            // code offsets of data addresses
  std::map<uint32_t, bool> dataPointers;                      // data offset -> holds a code address
  // Several names can belong to one offset, for instance when two classes list the same routine.
  std::map<uint32_t, std::vector<std::string>> routineNames;  // code offset -> names
  std::vector<std::string> classNames;                        // by class index
};

// Joins all names recorded for the offset with commas; an offset without names gives an empty
// text, which callers use to leave the name out.
std::string routineName(const Context& ctx, uint32_t at) {
  auto it = ctx.routineNames.find(at);
  if (it == ctx.routineNames.end()) return "";
  std::string names;
  for (const std::string& n : it->second) names += (names.empty() ? "" : ", ") + n;
  return names;
}

// The call sites of one routine form a linked list inside the code block: each operand holds the
// offset of the next site and 0 ends the chain. Each site that lies inside the block is recorded
// under the routine's name for the later sections.
void dumpChain(const std::string& code, const std::string& name, uint32_t head, Context& ctx,
               std::ostream& out) {
  if (head == 0) {
    out << " (never called)\n";
    return;
  }
  out << " sites:";
  // Upper limit on the steps, so that a chain leading back into itself ends. With 12 bytes of code
  // it is 4: four sites are printed, and a fifth prints the loop note instead.
  uint32_t steps = uint32_t(code.size() / 4) + 1;
  for (uint32_t site = head; site != 0; site = load32(code, site)) {
    if (steps-- == 0) {
      out << " ... (loops)";
      break;
    }
    out << ' ' << hex(site);
    // The sum is made in 64 bits, so an offset near the top of the 32-bit range cannot wrap and
    // pass. Stopping before the site is recorded also matters to dumpWindows, which indexes the
    // code relative to recorded sites without a further upper check.
    if (site + uint64_t(4) > code.size()) {
      out << " (outside the code block)";
      break;
    }
    ctx.callSites[site] = name;
  }
  out << '\n';
}

void dumpCodeRelocations(const PayloadBlocks& b, Context& ctx, std::ostream& out) {
  const std::string& rel = b.block[payload::kCodeRelocations];
  const std::string& code = b.block[payload::kCode];
  size_t named = 0, dataRefs = 0;
  out << "code relocations:\n";
  for (size_t p = 0; p < rel.size();) {
    uint8_t kind = uint8_t(rel[p++]);
    if (kind == payload::kRelocNamed) {
      // A named record holds a 4-byte chain head, a length byte and the name. The first test makes
      // the length byte readable for the second. A 3-character name takes 9 bytes, counting the
      // kind byte.
      if (p + 5 > rel.size() || p + 5 + uint8_t(rel[p + 4]) > rel.size()) {
        out << "  (named reference cut off at the end of the block)\n";
        break;
      }
      uint32_t head = load32(rel, p);
      std::string name = rel.substr(p + 5, uint8_t(rel[p + 4]));
      p += 5 + name.size();
      out << "  named " << name;
      dumpChain(code, name, head, ctx, out);
      ++named;
    } else if (kind == payload::kRelocDataRef) {
      if (p + 4 > rel.size()) {
        out << "  (data reference cut off at the end of the block)\n";
        break;
      }
      out << "  data reference at code " << hex(load32(rel, p)) << '\n';
      ctx.codeDataRefs.insert(load32(rel, p));
      p += 4;
      ++dataRefs;
    } else {
      // An unknown kind has no known length, so only its one byte is passed over and the scan
      // resumes at the next.
      out << "  skipped kind byte " << hex(kind) << '\n';
    }
  }
  out << "  " << named << " named references, " << dataRefs << " data references\n";
}

void dumpDataRelocations(const PayloadBlocks& b, Context& ctx, std::ostream& out) {
  const std::string& rel = b.block[payload::kDataRelocations];
  const uint64_t dataSize = b.block[payload::kData].size();
  // The cursor is the data offset the next command applies to. It is 64 bits wide, so a long list
  // of commands cannot wrap it back into the block.
  uint64_t cursor = 0, codeWords = 0, dataWords = 0;
  out << "data relocations:\n";
  // Commands are 16-bit words; an odd last byte is left out.
  for (size_t i = 0; i + 1 < rel.size(); i += 2) {
    uint16_t w = uint16_t(uint8_t(rel[i]) | uint8_t(rel[i + 1]) << 8);
    // The low 9 bits hold the count less one, so a command covers 1 to 512 addresses. Low bits of
    // 3 mean 4 addresses and move the cursor by 16 bytes.
    uint32_t n = (w & 0x1FF) + 1;
    // Skips are tested first because they use 12 low bits as a distance in bytes, again less one:
    // low bits of 0x00F move the cursor by 16.
    if ((w & 0xF000) == payload::kDataSkip) {
      cursor += (w & 0xFFF) + 1u;
      continue;
    }
    bool toCode = true;
    switch (w & 0xFE00) {
    case payload::kDataCodeWords:
    case payload::kDataCodeWords2:
      out << "  data " << hex(uint32_t(cursor)) << ": " << n << " code address(es)\n";
      codeWords += n;
      break;
    case payload::kDataDataWords:
      out << "  data " << hex(uint32_t(cursor)) << ": " << n << " data address(es)\n";
      dataWords += n;
      toCode = false;
      break;
    // The continue belongs to the loop, so an ignored command leaves the cursor where it was.
    default: out << "  ignored command word " << hex(w) << '\n'; continue;
    }
    // Addresses past the end of the data block are counted in the totals but not recorded, which
    // keeps the map no larger than the block allows.
    for (uint32_t k = 0; k < n && cursor + 4 * k < dataSize; ++k)
      ctx.dataPointers[uint32_t(cursor + 4 * k)] = toCode;
    cursor += 4ull * n;
  }
  out << "  " << codeWords << " code addresses, " << dataWords << " data addresses, cursor ends at "
      << hex(uint32_t(cursor)) << " of " << hex(uint32_t(dataSize)) << '\n';
}

/* ---- data records ---- */

/* A quoted, escaped text, shortened after 80 characters. */
std::string printable(const std::string& text) {
  std::ostringstream s;
  s << '"';
  // The limit counts characters of the source text, so the escaped form can be longer than 80.
  for (size_t i = 0; i < text.size() && i < 80; ++i) {
    uint8_t c = uint8_t(text[i]);
    if (c == '"' || c == '\\') s << '\\' << char(c);
    else if (c == '\r') s << "\\r";
    else if (c == '\n') s << "\\n";
    else if (c < 0x20 || c >= 0x7F) s << "\\x" << twoDigits(c);
    else s << char(c);
  }
  s << '"';
  if (text.size() > 80) s << "... (" << text.size() << " characters)";
  return s.str();
}

/* The text of a well-formed string literal record at `at`: usage count 1, equal lengths, a length
** byte and a terminating zero around the text. */
bool literalAt(const std::string& data, uint32_t at, std::string& text) {
  if (at + uint64_t(16) > data.size()) return false;
  // The record is four words: usage count, address of the text, and the length twice. The text
  // address points to the length byte, one before the first character.
  uint32_t textAt = load32(data, at + 4), length = load32(data, at + 12);
  if (load32(data, at) != 1 || load32(data, at + 8) != length) return false;
  if (textAt + uint64_t(length) + 2 > data.size()) return false;
  // The length byte cannot hold more than 255, so longer texts store 255 there. A text of 5 has
  // the byte 5, its characters from textAt + 1 and the zero at textAt + 6; one of 300 has the byte
  // 255.
  if (uint8_t(data[textAt]) != (length > 255 ? 255 : length) || data[textAt + 1 + length] != 0) return false;
  text = data.substr(textAt + 1, length);
  return true;
}

/* A word of a data record, read in order; past the end of the block `ok` turns false. */
struct Words {
  const std::string& data;
  const Context& ctx;
  uint32_t at;
  // Once false it stays false and every further word reads as 0, so callers can read several words
  // in a row and test once before printing.
  bool ok = true;

  uint32_t word() {
    if (!ok || at + uint64_t(4) > data.size()) return ok = false, 0;
    at += 4;
    return load32(data, at - 4);
  }
  /* The next word, which should be a relocated address of the given kind. */
  uint32_t address(bool code, std::string& note) {
    // Looked up before word(), which moves the position on to the next word.
    auto it = ctx.dataPointers.find(at);
    uint32_t v = word();
    bool relocated = it != ctx.dataPointers.end() && it->second == code;
    note = relocated ? "" : std::string(" (not relocated as a ") + (code ? "code" : "data") + " address)";
    return v;
  }
  /* The next word as a string literal address: the literal quoted, or what is wrong with it;
  ** `text` receives the literal itself when there is one. */
  std::string literal(std::string* text = nullptr) {
    std::string note, found;
    uint32_t v = address(false, note);
    // An empty result means the record was cut off; callers check ok before they print it.
    if (!ok) return "";
    // A zero address stands for a missing name, so its lack of a relocation is not remarked on.
    if (v == 0) return "(no name)";
    if (!literalAt(data, v, found)) return "data " + hex(v) + " (no string literal there)" + note;
    // Left untouched when there is no literal, so a caller's name stays as it was, empty in the
    // class records.
    if (text) *text = found;
    return printable(found) + note;
  }
  std::string codeAddress() {
    std::string note;
    uint32_t v = address(true, note);
    return "code " + hex(v) + note;
  }
};

// Indexed by the kind word of a project object record, so the order of the entries matters.
const char* const kObjectKinds[] = {"?", "picture", "menu bar", "movie", "settings", "object instance",
                                    "sound", "script", "external command", "cursor", "database"};

// Continues the line its caller began, with the position already past the record's header words.
// The range is tested before readSettings receives a pointer into the block.
void dumpSettings(const std::string& data, uint32_t at, uint32_t length, std::ostream& out) {
  out << ", " << length << " bytes";
  if (at + uint64_t(length) > data.size()) {
    out << " (runs past the end of the data block)\n";
    return;
  }
  Settings s;
  std::string error;
  if (!readSettings(reinterpret_cast<const uint8_t*>(data.data()) + at, length, s, error)) {
    out << ": " << error << '\n';
    return;
  }
  out << ": 3D look " << (s.threed ? "on" : "off") << ", language " << s.language << ", "
      << s.fileTypes.size() << " file types, " << s.constants.size() << " compiled constants, "
      << "multiple-document interface " << (s.mdi ? "on" : "off") << ", caption " << printable(s.mdiCaption) << '\n';
  for (const FileTypeEntry& f : s.fileTypes)
    out << "      file type " << printable(f.name) << " creator " << printable(f.creator) << " type "
        << printable(f.macType) << " extensions " << printable(f.extensions) << '\n';
  for (size_t i = 0; i < s.constants.size(); ++i)
    out << "      constant " << i << ": " << printable(s.constants[i]) << '\n';
}

// Calls itself for submenus with two more spaces of indentation, so the nesting shows in the
// listing.
void dumpMenuItems(const std::vector<DescribedMenuItem>& items, const std::string& indent, std::ostream& out) {
  for (const DescribedMenuItem& i : items) {
    out << indent << printable(i.text) << " " << i.name;
    // INT32_MIN marks an item without an index; 0 and negative indexes are real values and are
    // shown.
    if (i.index != INT32_MIN) out << "(" << i.index << ")";
    if (!i.commandKey.empty()) out << " key " << printable(i.commandKey) << " (" << menuShortcutText(i.commandKey) << ")";
    out << ", class " << i.classIndex << (i.type == kMenuEmptySlot ? ", empty slot" : "") << '\n';
    if (i.hasSubmenu) dumpMenuItems(i.items, indent + "  ", out);
  }
}

void dumpMenuBar(const std::string& data, uint32_t at, uint32_t length, std::ostream& out) {
  MenuDescription d;
  std::string why;
  // The first test keeps the subtraction in the second from wrapping, and both come before the
  // pointer is formed.
  if (at > data.size() || length > data.size() - at ||
      !readMenuDescription(reinterpret_cast<const uint8_t*>(data.data()) + at, length, INT32_MAX, d, why)) {
    out << ", damaged: " << why << '\n';
    return;
  }
  out << ", " << d.menus.size() << " menus\n";
  for (const DescribedMenuItem& m : d.menus) {
    out << "      menu " << printable(m.text) << (m.type == kMenuPlaceholder ? " (placeholder)" : "") << '\n';
    dumpMenuItems(m.items, "        ", out);
  }
}

// The record carries no length that is read here, so the reader receives everything up to the end
// of the data block and works out the extent itself.
void dumpPicture(const std::string& data, uint32_t at, uint32_t transparent, std::ostream& out) {
  PictureRecord r;
  std::string why;
  if (at > data.size() ||
      !readPictureRecord(reinterpret_cast<const uint8_t*>(data.data()) + at, uint32_t(data.size() - at), r, why))
    out << ", damaged: " << why;
  else
    out << ", depth " << r.depth << ", " << r.width << " x " << r.height << (transparent ? ", white transparent" : "");
  out << '\n';
}

/* One end of a binding record: the control's ordinal, its part and sub-part names when given. */
std::string bindingEnd(int32_t ordinal, const std::string& part, const std::string& subPart) {
  std::string text = "control " + std::to_string(ordinal);
  if (!part.empty()) text += " part " + printable(part);
  if (!subPart.empty()) text += " sub-part " + printable(subPart);
  return text;
}

/* The window descriptions: what each RuntimeCreateWindow call site pushed last (push imm32). */
void dumpWindows(const PayloadBlocks& b, const Context& ctx, std::ostream& out) {
  const std::string& code = b.block[payload::kCode];
  const std::string& data = b.block[payload::kData];
  // One description may be pushed at several call sites; it is listed only at the first, in
  // ascending order of code offset.
  std::set<uint32_t> seen;
  for (const auto& [site, routine] : ctx.callSites) {
    // The push must directly precede the call. With the call operand at 0x10, the call opcode is
    // at 0x0F, the address pushed at 0x0B and the push opcode 0x68 at 0x0A. Sites below 6 have no
    // room for this, and any other instruction there means the description is unknown.
    if (routine != "RuntimeCreateWindow" || site < 6 || uint8_t(code[site - 6]) != 0x68) continue;
    uint32_t at = load32(code, site - 5);
    if (!seen.insert(at).second) continue;
    out << "window description at data " << hex(at);
    WindowDescription d;
    std::string why;
    if (at >= data.size() ||
        !readWindowDescription(reinterpret_cast<const uint8_t*>(data.data()) + at, uint32_t(data.size() - at),
                               INT32_MAX, d, why)) {
      out << ": damaged: " << why << '\n';
      continue;
    }
    out << ": class " << d.classIndex << '\n';
    for (const DescribedProperty& p : d.properties) out << "  " << p.name << " = " << printable(p.value) << '\n';
    for (const DescribedControl& c : d.controls) {
      out << "  control of class " << c.classIndex << ":";
      for (const DescribedProperty& p : c.properties) out << " " << p.name << "=" << printable(p.value);
      out << '\n';
    }
    for (const DescribedBinding& bd : d.bindings)
      out << "  binding " << bindingEnd(bd.source, bd.sourcePart, bd.sourceSubPart) << " -> "
          << bindingEnd(bd.target, bd.targetPart, bd.targetSubPart) << " by class " << bd.bindingClass << '\n';
  }
}

// Reads the header words that belong to the kind and hands the rest to the matching routine. If
// the header is cut off it prints nothing, because the caller reports that from the record's ok
// flag.
void dumpProjectObject(Words& w, size_t number, std::ostream& out) {
  uint32_t kind = w.word();
  std::string more, note;
  uint32_t length = 0, transparent = 0;
  if (kind == 4) w.word(), length = w.word();  // the list pointer, unused
  if (kind == 2) length = w.word();
  if (kind == 1) transparent = w.word();
  if (kind == 5) {
    // Two statements, so that the class index is read before the address that follows it in the
    // record.
    more = "of class " + std::to_string(w.word());
    more += " into global data " + hex(w.address(false, note)) + note;
  }
  if (!w.ok) return;
  out << "    object " << number << ": " << (kind < std::size(kObjectKinds) ? kObjectKinds[kind] : "unknown kind");
  if (kind == 4) return dumpSettings(w.data, w.at, length, out);
  if (kind == 2) return dumpMenuBar(w.data, w.at, length, out);
  if (kind == 1) return dumpPicture(w.data, w.at, transparent, out);
  out << (more.empty() ? "" : " ") << more << '\n';
}

/* Entries of a counted list: each runs `entry` until the list is done or the block ends. */
template <class Entry> void countedList(Words& w, const char* what, std::ostream& out, Entry entry) {
  // The count comes from the payload and may be huge. The loop still ends with the block, because
  // the entry functions read at least one word each and the first read past the end clears ok.
  uint32_t count = w.word();
  if (!w.ok) return;
  out << "    " << what << ": " << count << '\n';
  for (uint32_t i = 0; i < count && w.ok; ++i) {
    // Each entry is first written to a buffer and printed only when complete, so a cut-off entry
    // leaves no half line.
    std::ostringstream line;
    entry(i, line);
    if (w.ok) out << "      " << line.str() << '\n';
  }
}

void dumpClassRecord(Words& w, uint32_t index, Context& ctx, std::ostream& out) {
  // Composed before the first read, while the position is still the start of the record.
  std::string head = "  class " + std::to_string(index) + " at data " + hex(w.at) + ": ";
  uint32_t kind = w.word();
  std::string name;
  if (kind == 1) {
    std::string shown = w.literal(&name);
    if (w.ok) out << head << "reference by name " << shown << '\n';
    // Indexing is valid because dumpDescription has already grown the list to hold this class.
    ctx.classNames[index] = name;
    return;
  }
  if (kind != 0) {
    if (w.ok) out << head << "unknown record kind " << kind << '\n';
    return;
  }
  uint32_t size = w.word();
  std::string shown = w.literal(&name);
  int32_t super = int32_t(w.word());
  // When nonzero, two code addresses follow, constructor first and destructor second; when zero
  // those words are absent and the interface word comes next.
  uint32_t lifecycle = w.word();
  if (!w.ok) return;
  ctx.classNames[index] = name;
  out << head << shown << ", size " << size << ", super " << (super < 0 ? "none" : std::to_string(super)) << '\n';
  for (const char* role : {"constructor", "destructor"}) {
    if (!lifecycle) break;
    std::string note;
    uint32_t code = w.address(true, note);
    if (!w.ok) return;
    out << "    " << role << ": " << (code ? "code " + hex(code) + note : "none") << '\n';
    if (code) ctx.routineNames[code].push_back(std::string(role) + " of " + name);
  }
  // Only the low byte decides, though the whole word is passed over.
  bool iface = (w.word() & 0xFF) != 0;
  if (!w.ok) return;
  out << "    interface: " << (iface ? "yes" : "no") << '\n';
  countedList(w, "implements", out, [&](uint32_t, std::ostream& line) { line << "class " << w.word(); });
  countedList(w, "methods", out, [&](uint32_t, std::ostream& line) {
    std::string method;
    line << w.literal(&method);
    // Methods of an interface have a name and no code address, so reading one would put every
    // later word out of step.
    if (iface) return;
    // Looks at the word without moving on; codeAddress then reads the same word. The offset is
    // needed as a key after its text has been formed, and is recorded only if the word was really
    // there.
    uint32_t code = load32(w.data, w.at);
    line << ' ' << w.codeAddress();
    if (w.ok) ctx.routineNames[code].push_back(name + "." + method);
  });
  countedList(w, "handlers", out, [&](uint32_t, std::ostream& line) {
    std::string event;
    line << w.literal(&event) << ' ';
    uint32_t code = load32(w.data, w.at);
    line << w.codeAddress();
    if (w.ok) ctx.routineNames[code].push_back(name + "." + event);
    line << " hook " << w.word();
  });
  countedList(w, "menu handlers", out, [&](uint32_t, std::ostream& line) {
    line << w.literal() << ' ';
    line << w.codeAddress();
  });
  // Comes after the methods and handlers have been named, so the slots can show those names. A
  // slot holding a routine of a class that is listed later shows its address alone.
  countedList(w, "method table", out, [&](uint32_t i, std::ostream& line) {
    std::string routine = routineName(ctx, load32(w.data, w.at));
    line << i << ": " << w.codeAddress() << (routine.empty() ? "" : " " + routine);
  });
}

void dumpDescription(const PayloadBlocks& b, Context& ctx, std::ostream& out) {
  const std::string& data = b.block[payload::kData];
  // Starts at offset 4, the second word of the data block, which holds the address of the project
  // description.
  Words top{data, ctx, 4};
  uint32_t description = top.word();
  top.at = description;
  uint32_t classes = top.word();
  if (!top.ok) {
    out << "project description: outside the data block\n";
    return;
  }
  out << "project description at data " << hex(description) << ": " << classes << " classes\n";
  std::set<uint32_t> listed;  // each record once, so pointers that repeat keep the listing short
  /* The next record pointer; false (after saying why) when the record is not to be listed. */
  auto next = [&](const std::string& what, Words& record) {
    std::string note;
    // The pointer is read from the description and becomes the start of the separate record
    // reader.
    record.at = top.address(false, note);
    if (!top.ok) return false;
    if (record.at == 0) out << what << ": empty\n";
    if (record.at == 0) return false;
    // A pointer is followed only if it was relocated as a data address and its record has not been
    // listed yet. One that was not relocated is shown with that note and is not added to the set.
    if (note.empty() && listed.insert(record.at).second) return true;
    out << what << " at data " << hex(record.at) << (note.empty() ? " (listed above)" : note) << '\n';
    return false;
  };
  for (uint32_t i = 0; i < classes && top.ok; ++i) {
    Words record{data, ctx, 0};
    // Grows with each pointer instead of by the stated count, so a false count allocates nothing
    // in advance. Classes whose record is empty or repeated keep an empty name.
    ctx.classNames.resize(i + 1);
    if (!next("  class " + std::to_string(i), record)) continue;
    dumpClassRecord(record, i, ctx, out);
    // The record has its own ok flag, so a damaged record does not stop the list of pointers it
    // came from.
    if (!record.ok) out << "  (class record cut off at the end of the data block)\n";
  }
  uint32_t objects = top.word();
  if (top.ok) out << "  project objects: " << objects << '\n';
  // Object numbers start at 1, unlike class indexes.
  for (uint32_t j = 1; j <= objects && top.ok; ++j) {
    Words record{data, ctx, 0};
    if (!next("    object " + std::to_string(j), record)) continue;
    dumpProjectObject(record, j, out);
    if (!record.ok) out << "    (project object record cut off at the end of the data block)\n";
  }
  if (!top.ok) out << "  (project description cut off at the end of the data block)\n";
}

/* ---- routines ---- */

std::string className(const Context& ctx, int32_t index) {
  // Indexes from a trailer can be negative or too large; those, and classes without a name, add
  // nothing to the text.
  if (index < 0 || size_t(index) >= ctx.classNames.size() || ctx.classNames[index].empty()) return "";
  return " (" + ctx.classNames[index] + ")";
}

std::string frameOf(const std::string& code, uint32_t start) {
  auto bytesAre = [&](uint32_t at, std::string_view want) { return code.compare(at, want.size(), want) == 0; };
  // These bytes are push ebp, mov ebp, esp and sub esp with a 32-bit size: 5 bytes and a 4-byte
  // operand, hence 9. The longer pattern is tried first because the short one below is its
  // beginning.
  if (start + uint64_t(9) <= code.size() && bytesAre(start, "\x55\x89\xE5\x81\xEC"))
    return "frame " + std::to_string(int32_t(load32(code, start + 5))) + " bytes";
  if (start + uint64_t(3) <= code.size() && bytesAre(start, "\x55\x89\xE5")) return "short frame";
  return "no frame set-up";
}

void line(const std::string& code, uint32_t at, uint32_t length, const std::string& text, std::ostream& out) {
  std::string bytes;
  // Shows at most 7 bytes. They take 21 columns and the ".." 2 more, so the padding to 24 keeps
  // the texts aligned. The caller must keep the length within the code block.
  for (uint32_t i = 0; i < length && i < 7; ++i) bytes += twoDigits(uint8_t(code[at + i])) + ' ';
  if (length > 7) bytes += "..";
  bytes.resize(24, ' ');
  out << "    " << hex(at) << "  " << bytes << text << '\n';
}

/* An instruction's text with what the payload says about it: call targets, data addresses. */
std::string annotate(const std::string& code, const std::string& data, const x86::Instruction& in, uint32_t at,
                     const Context& ctx) {
  std::string text = in.text;
  if (in.kind == x86::Instruction::kCall && in.direct) {
    auto site = ctx.callSites.find(in.relAt);
    // The operand of a named call still holds the link to the next site, so the decoded target
    // means nothing here and the routine's name is shown instead.
    if (site != ctx.callSites.end()) return text + " " + site->second;
    text += " " + hex(in.target);
    if (in.target >= code.size()) return text + " (outside the code block)";
    std::string name = routineName(ctx, in.target);
    return name.empty() ? text : text + " (" + name + ")";
  }
  // Collects the data references whose offset lies within the instruction: at 0x20 with length 5
  // those from 0x20 to 0x24. An instruction can have more than one.
  auto ref = ctx.codeDataRefs.lower_bound(at);
  for (; ref != ctx.codeDataRefs.end() && *ref < at + in.length; ++ref) {
    std::string literal;
    text += "  ; data " + hex(load32(code, *ref));
    if (literalAt(data, load32(code, *ref), literal)) text += " " + printable(literal);
  }
  return text;
}

std::string trailerText(const x86::Trailer& t, const Context& ctx) {
  std::string text = "trailer:";
  for (const x86::TrailerEntry& e : t.entries) {
    // "trailer:" has 8 characters, so a comma is added only once an entry has been written.
    if (text.size() > 8) text += ',';
    std::string value = std::to_string(e.value);
    // Indexed by the distance of the op from kOpStringLocal. The blank entry holds a place so that
    // the names after it stay in line with their ops.
    static const char* const locals[] = {"string", "object", "", "array of numbers", "array of strings",
                                         "array of objects"};
    // A negative offset brings its own sign: -8 gives [ebp-8], while 12 needs the added plus and
    // gives [ebp+12].
    std::string slot = " local [ebp" + (e.value < 0 ? value : "+" + value) + "]";
    if (e.op == unwind::kOpHandler) text += " handler for class " + value + className(ctx, e.value) + " at " + hex(e.handler);
    else if (e.op >= unwind::kOpStringLocal && e.op <= unwind::kOpObjectArrayLocal && e.op != unwind::kOpIgnoreHandlers)
      text += std::string(" ") + locals[e.op - unwind::kOpStringLocal] + slot;
    else text += " op " + std::to_string(e.op) + " (skipped)";
  }
  if (t.entries.empty()) text += " no entries";
  return t.cutOff ? text + " (cut off at the end of the code block)" : text;
}

/* One routine from `start` through its `ret` and trailer (or to the end of the block); returns
** where the next one begins. */
uint32_t dumpRoutine(const PayloadBlocks& b, uint32_t start, const Context& ctx, std::ostream& out) {
  const std::string& code = b.block[payload::kCode];
  // The heading states the routine's length and whether it reached a return, both known only after
  // decoding, so the instructions wait in this buffer.
  std::ostringstream body;
  uint32_t at = start;
  bool ended = false;
  while (at < code.size() && !ended) {
    x86::Instruction in = x86::decode(code, at);
    // An undecodable byte is listed as data and passed over alone. With every instruction at least
    // one byte long, the routine always advances, which the loop in dumpRoutines depends on.
    if (in.length == 0) {
      line(code, at, 1, "db " + twoDigits(uint8_t(code[at])) + " (no known instruction)", body);
      ++at;
      continue;
    }
    line(code, at, in.length, annotate(code, b.block[payload::kData], in, at, ctx), body);
    at += in.length;
    // The first return ends the routine, even if a jump leads past it. What follows is decoded as
    // its trailer, and the next routine starts after that.
    if (in.kind != x86::Instruction::kReturn) continue;
    ended = true;
    x86::Trailer t = x86::decodeTrailer(code, at);
    if (t.length == 0) {
      body << "    (no trailer)\n";
      continue;
    }
    line(code, at, t.length, trailerText(t, ctx), body);
    at += t.length;
  }
  std::string name = routineName(ctx, start);
  out << "routine at code " << hex(start) << ", " << at - start << " bytes, " << frameOf(code, start)
      << (name.empty() ? "" : ": " + name) << (ended ? "" : " (runs to the end of the code block)") << '\n'
      << body.str();
  return at;
}

void dumpRoutines(const PayloadBlocks& b, Context& ctx, std::ostream& out) {
  const std::string& data = b.block[payload::kData];
  if (data.size() >= payload::kDataHeaderSize) {
    // The header's first word is the offset of the entry routine. Its label goes in front of any
    // name the classes gave the same offset.
    std::vector<std::string>& names = ctx.routineNames[load32(data, 0)];
    names.insert(names.begin(), "entry routine");
  }
  out << "routines:\n";
  // Routines are not looked up in a table: each starts where the one before it ended, down to the
  // end of the block.
  for (uint32_t at = 0; at < b.block[payload::kCode].size();) at = dumpRoutine(b, at, ctx, out);
}

} // namespace

// Leaves the output unchanged when the file cannot be opened. An empty file is a success with
// empty text.
bool readFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  out = s.str();
  return true;
}

void dumpPayload(const PayloadBlocks& b, std::ostream& out) {
  for (int i = 0; i < payload::kBlockCount; ++i)
    out << blockName(payload::Block(i)) << ": " << b.block[i].size() << " bytes\n";
  const std::string& data = b.block[payload::kData];
  if (data.size() >= payload::kDataHeaderSize)
    out << "entry routine: code " << hex(load32(data, 0)) << "\nproject description: data "
        << hex(load32(data, 4)) << '\n';
  else
    out << "data block too short for the program header\n";
  Context ctx;
  // The order matters, since each step reads what earlier ones put in the context: the description
  // checks its addresses against the data relocations, the windows need the call sites, and the
  // routines use the call sites, data references and names together.
  dumpCodeRelocations(b, ctx, out);
  dumpDataRelocations(b, ctx, out);
  dumpDescription(b, ctx, out);
  dumpWindows(b, ctx, out);
  dumpRoutines(b, ctx, out);
}

bool loadPayloadFrom(const std::string& path, PayloadBlocks& blocks, std::string& where,
                     std::string& error) {
  // A directory must hold one readable file for each block. A failure midway returns false with
  // the earlier blocks already filled.
  if (std::filesystem::is_directory(path)) {
    for (int i = 0; i < payload::kBlockCount; ++i) {
      std::string file = path + "/" + payload::kLooseFiles[i];
      if (!readFile(file, blocks.block[i])) {
        error = "cannot read " + file;
        return false;
      }
    }
    where = "loose files in " + path;
    return true;
  }
  std::string exe;
  if (!readFile(path, exe)) {
    error = "cannot read " + path;
    return false;
  }
  uint32_t offset = 0, fileRes = 0;
  if (!readLocator(exe, offset, fileRes, error)) return false;
  if (offset == 0) {
    error = path + " carries no payload (its locator selects the loose files)";
    return false;
  }
  // Tested before the subtraction below, which would wrap for an offset past the end.
  if (offset > exe.size()) {
    error = "the payload offset lies past the end of " + path;
    return false;
  }
  MemorySource source(reinterpret_cast<const uint8_t*>(exe.data()) + offset, exe.size() - offset);
  PayloadBlock read[payload::kBlockCount];
  // A block of size 0 still gets one byte, because malloc(0) may return null, which would look
  // like a failed allocation.
  auto allocate = [](payload::Block, uint32_t size) { return static_cast<uint8_t*>(std::malloc(size ? size : 1)); };
  bool ok = readPayloadBlocks(source, allocate, read, error);
  // Runs before the result is tested, so the buffers are freed after a failed read as well. Blocks
  // that were never allocated are null, which free accepts.
  for (int i = 0; i < payload::kBlockCount; ++i) {
    if (read[i].bytes) blocks.block[i].assign(reinterpret_cast<char*>(read[i].bytes), read[i].size);
    std::free(read[i].bytes);
  }
  if (!ok) return false;
  std::ostringstream s;
  s << "payload at offset " << offset << " of " << path << ", file resources ";
  if (fileRes == payload::kNoFileResources) s << "none";
  else s << "at offset " << fileRes;
  where = s.str();
  return true;
}

} // namespace velt
