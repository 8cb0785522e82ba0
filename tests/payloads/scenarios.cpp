/* scenarios.cpp: the hand-assembled payloads. Each builds an entry routine with the emitter, then
** may damage the finished blocks the way a broken or hostile payload would. */
#include <cmath>
#include <cstring>

#include "abi/routines.h"
#include "tests/payloads/scenario.h"

namespace velt::test {

namespace {

using namespace x86;

// Load-time refusals append their reason to this. The pending routine's message has a different
// opening because that routine stops the program only when it is called.
const std::string kFail = "The application could not be loaded because ";

// Overwrites four bytes at offset at, lowest byte first. The block is never grown, so at + 3 must
// already lie inside it; a caller adding a record appends the bytes before calling this.
void set32(std::string& block, uint32_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) block[at + i] = char(uint8_t(v >> (8 * i)));
}

/* Traces two lines, one through a routine name written in lower case. */
PayloadBlocks traceLines() {
  // Several damaged payloads start from this one, and their expected positions depend on its
  // layout. The prologue takes 3 bytes, each trace 13 (push 5, call 5, add 3) and the epilogue 4,
  // so the code is 33 bytes long. Changing it shifts the addresses in those messages.
  Program p;
  p.prologue();
  p.trace("first line");
  p.trace("second line", "linetrace");
  p.epilogue();
  return p.finish();
}

/* Calls a double routine with ESP = 4 (mod 16) at the call, compares the bits of the result. */
void checkDouble(Program& p, const std::string& routine, std::vector<double> args, double expected) {
  uint32_t result = p.w.allocData(8, 8);
  Label bad, done;
  p.e.movRegReg(EBX, ESP);  // EBX is callee-saved: the routine must preserve it
  p.e.andRegImm(ESP, -16);
  // From an aligned ESP, padding and arguments together must come to 12 (mod 16). One double gives
  // 12 - 8 = 4 bytes of padding plus 8 pushed; two give 12 plus 16. Either way ESP is 4 (mod 16)
  // at the call, and the pushed return address brings it to 0 on entry.
  p.e.subRegImm(ESP, 12 - int32_t(8 * args.size() % 16));
  // Arguments go last to first, and the high half of each before the low half, because the stack
  // grows downwards and a double in memory has its low half at the lower address.
  for (size_t i = args.size(); i-- > 0;) {
    uint64_t bits;
    std::memcpy(&bits, &args[i], 8);
    p.e.pushImm(uint32_t(bits >> 32));
    p.e.pushImm(uint32_t(bits));
  }
  p.call(routine);
  // Drops the arguments and the alignment padding in one step; the amount removed by andRegImm is
  // known only at run time, so a fixed addition could not undo it.
  p.e.movRegReg(ESP, EBX);
  p.w.addCodeDataReference(p.e.fstpAbs64(result));
  uint64_t want;
  std::memcpy(&want, &expected, 8);
  p.w.addCodeDataReference(p.e.movRegAbs(EAX, result));
  // The halves are compared as integers, so the match must be exact to the bit. For 1024.0 the low
  // word must be 0 and the high word 0x40900000.
  p.e.cmpRegImm(EAX, int32_t(uint32_t(want)));
  p.e.jcc(JNE, bad);
  p.w.addCodeDataReference(p.e.movRegAbs(EAX, result + 4));
  p.e.cmpRegImm(EAX, int32_t(uint32_t(want >> 32)));
  p.e.jcc(JNE, bad);
  p.trace(routine + " ok");
  p.e.jmp(done);
  p.e.place(bad);
  p.trace(routine + " wrong");
  p.e.place(done);
}

PayloadBlocks alignedDouble() {
  Program p;
  p.prologue();
  // checkDouble overwrites EBX without saving it, so it is saved here for this routine's own
  // caller. Each check puts ESP back where it was, which lets the pop below find the saved value.
  p.e.pushReg(EBX);
  checkDouble(p, "RuntimePow", {2.0, 10.0}, 1024.0);
  checkDouble(p, "RuntimeSqrt", {2.0}, std::sqrt(2.0));
  checkDouble(p, "RuntimeMax", {-1.5, -2.5}, -1.5);
  p.e.popReg(EBX);
  p.e.movRegReg(ESP, EBP);
  p.e.popReg(EBP);
  p.e.ret();
  return p.finish();
}

/* Two routines of one library, the library named in two letter cases. */
PayloadBlocks externalOk() {
  Program p;
  p.prologue();
  // An external name is "!X", the library, "!" and the routine. Both routines chosen take no
  // arguments, so no stack handling is needed around the calls.
  p.call("!Xkernel32.dll!GetCurrentProcessId");
  p.call("!XKERNEL32.DLL!GetTickCount");
  p.trace("external ok");
  p.epilogue();
  return p.finish();
}

// The two traces show how far the program got: a refusal while loading leaves neither line, a
// routine that fails when called leaves only "before".
PayloadBlocks callsOne(const std::string& routine) {
  Program p;
  p.prologue();
  p.trace("before");
  p.call(routine);
  p.trace("after");
  p.epilogue();
  return p.finish();
}

PayloadBlocks neverCalledUnknown() {
  Program p;
  // The name is listed without a call site. The scenario expects a normal run, whereas
  // unknown_routine, which does call this name, expects a refusal.
  p.w.addNamedReference("RuntimeNoSuchRoutine");
  p.prologue();
  p.trace("ok");
  p.epilogue();
  return p.finish();
}

PayloadBlocks chainOutside() {
  PayloadBlocks b = traceLines();
  std::string& rel = b.block[payload::kCodeRelocations];
  // Byte 0 of the record is its kind and bytes 1 to 4 the head, so the head becomes 33 + 100 = 133
  // in a code block of 33 bytes.
  set32(rel, 1, uint32_t(b.block[payload::kCode].size() + 100));  // the first record's head
  return b;
}

/* Two call sites of lineTrace whose operands name each other. */
PayloadBlocks chainLoop() {
  Program p;
  p.prologue();
  p.trace("one");
  p.trace("two");
  p.epilogue();
  PayloadBlocks b = p.finish();
  std::string& code = b.block[payload::kCode];
  const std::string& rel = b.block[payload::kCodeRelocations];
  // Two bytes of each position are enough, since the code is far below 64 KB. Until the loader
  // resolves it, a call site's operand holds the position of the next site in the chain.
  uint32_t head = uint8_t(rel[1]) | uint8_t(rel[2]) << 8;
  uint32_t second = uint8_t(code[head]) | uint8_t(code[head + 1]) << 8;
  // Closes the chain into a ring. The 0x00000009 in the expected message is the first call's
  // operand: 3 bytes of prologue, 5 of push and 1 of call opcode.
  set32(code, second, head);
  return b;
}

PayloadBlocks dataRefOutside() {
  PayloadBlocks b = traceLines();
  std::string& rel = b.block[payload::kCodeRelocations];
  rel.push_back(char(payload::kRelocDataRef));
  rel.append(4, '\0');
  // The position is 33 - 2 = 31, or 0x1F: it starts inside the code, but only two of the four
  // operand bytes fit. This catches a check that looks at the start alone.
  set32(rel, uint32_t(rel.size() - 4), uint32_t(b.block[payload::kCode].size() - 2));
  return b;
}

PayloadBlocks dataPatchOutside() {
  PayloadBlocks b = traceLines();
  std::string& rel = b.block[payload::kDataRelocations];
  rel += "\xFF\x8F";  // skip 4,096 bytes: past the end of this small data block
  // The explicit length is needed because the first byte is zero, which would otherwise end the
  // literal and append nothing.
  rel += std::string("\x00\x42", 2);  // then patch one data word there
  return b;
}

PayloadBlocks truncatedRecord() {
  PayloadBlocks b = traceLines();
  // Three bytes: the record kind and only two of the four bytes of its position.
  b.block[payload::kCodeRelocations] += std::string("\x01\x10\x00", 3);
  return b;
}

PayloadBlocks entryOutside() {
  PayloadBlocks b = traceLines();
  // The first data word is the entry offset. It is set to the code size, 33, the smallest offset
  // that is outside, since the last valid one is 32.
  set32(b.block[payload::kData], 0, uint32_t(b.block[payload::kCode].size()));
  return b;
}

PayloadBlocks shortData() {
  PayloadBlocks b = traceLines();
  b.block[payload::kData].resize(4);
  // The relocations must shrink with the data; patches beyond the four remaining bytes could be
  // reported first and hide the header error this payload is meant to show.
  b.block[payload::kDataRelocations] = std::string("\x00\x40", 2);  // only the entry word
  std::string& rel = b.block[payload::kCodeRelocations];
  rel.clear();  // no data references into the shortened block
  rel += char(payload::kRelocNamed);
  rel.append(4, '\0');
  // The length byte must equal the number of letters in the name that follows, 9 for lineTrace.
  rel += char(9);
  rel += "lineTrace";
  return b;
}

/* A routine the table lists but this runtime does not provide yet. */
std::string firstPending() {
  // Takes the first unbuilt entry in table order. The payload and its expected message both call
  // this function, so they name the same routine as the table changes.
  for (const RoutineInfo& r : kRoutineNames)
    if (!r.built) return r.name;
  return "RuntimeInit";  // none left: the scenario then fails and must be retired
}

// Leaves the other defaults in place: exit code 0, no messages, run both loose and packed.
Expect traced(std::vector<std::string> lines) {
  Expect x;
  x.trace = std::move(lines);
  return x;
}

// The trace stays empty, which means that no trace.log may exist: the payload is refused before
// its first trace.
Expect refused(const std::string& message) {
  Expect x;
  x.messages = {message};
  x.exitCode = 1;
  return x;
}

// Loose only, because the damage is a deleted file and a packed program has no separate file to
// delete.
Expect refusedLoose(const std::string& message, const std::string& missing) {
  Expect x = refused(message);
  x.packed = false;
  x.removeFile = missing;
  return x;
}

// Packed only, because the damage is made by cutting truncate bytes from the end of the packed
// program.
Expect refusedPacked(const std::string& message, int truncate) {
  Expect x = refused(message);
  x.loose = false;
  x.truncate = truncate;
  return x;
}

std::vector<Scenario> loaderScenarios() {
  return {
      {"trace_lines", traceLines, traced({"first line", "second line"})},
      {"aligned_double", alignedDouble, traced({"RuntimePow ok", "RuntimeSqrt ok", "RuntimeMax ok"})},
      {"external_library", externalOk, traced({"external ok"})},
      {"never_called_unknown", neverCalledUnknown, traced({"ok"})},
      {"pending_routine", [] { return callsOne(firstPending()); },
       [] {
         Expect x = refused("The application called the runtime routine " + firstPending() +
                            ", which this version of the runtime does not provide yet. The application "
                            "must shut down.");
         x.trace = {"before"};
         return x;
       }()},
      {"unknown_routine", [] { return callsOne("RuntimeNoSuchRoutine"); },
       refused(kFail + "the runtime routine RuntimeNoSuchRoutine could not be found.")},
      {"missing_library", [] { return callsOne("!Xnosuchlib.dll!Foo"); },
       refused(kFail + "a necessary shared library nosuchlib.dll could not be found.")},
      {"missing_export", [] { return callsOne("!Xkernel32.dll!NoSuchExport"); },
       refused(kFail + "the routine NoSuchExport could not be found in the shared library kernel32.dll.")},
      {"external_without_library", [] { return callsOne("!XGetTickCount"); },
       refused(kFail + "a necessary shared library  could not be found.")},
      {"chain_outside", chainOutside,
       refused(kFail + "its code relocations are damaged: the call sites of lineTrace leave the code block.")},
      {"chain_loop", chainLoop,
       refused(kFail + "its code relocations are damaged: the call sites of lineTrace loop or overlap at 0x00000009.")},
      {"data_reference_outside", dataRefOutside,
       refused(kFail + "its code relocations are damaged: the data reference at 0x" + "0000001F lies outside the code block.")},
      {"data_patch_outside", dataPatchOutside,
       refused(kFail + "its data relocations are damaged: a patch at 0x0000103C runs past the end of the data block.")},
      {"truncated_record", truncatedRecord,
       refused(kFail + "its code relocations are damaged: a named reference is cut off at the end of the block.")},
      {"entry_outside", entryOutside, refused(kFail + "its entry routine lies outside the code block.")},
      {"short_data_block", shortData, refused(kFail + "its data block is too short to hold the program header.")},
      {"missing_loose_file", traceLines, refusedLoose(kFail + "the file data2.dat could not be read.", "data2.dat")},
      {"block_past_end", traceLines,
       refusedPacked(kFail + "its data relocation block runs past the end of the file.", 1)},
  };
}

} // namespace

const std::vector<Scenario>& scenarios() {
  // Built once, on the first call, so the returned reference stays valid and later calls see the
  // same list. Its order, loader, start-up, then exceptions, is the order mkpayload lists.
  static const std::vector<Scenario> all = [] {
    std::vector<Scenario> list = loaderScenarios();
    for (Scenario& s : startupScenarios()) list.push_back(std::move(s));
    for (Scenario& s : exceptionScenarios()) list.push_back(std::move(s));
    return list;
  }();
  return all;
}

} // namespace velt::test
