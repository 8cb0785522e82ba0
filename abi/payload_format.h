/* payload_format.h: the layout of an application payload, shared by the runtime's loader and veltc.
** A payload is four blocks, each a 4-byte little-endian length and that many bytes: code, code
** relocations, data, data relocations. A 101 "PICKLE" resource in velt.exe says where it is. */
#pragma once
#include <cstdint>

namespace velt::payload {

/* The locator resource: type "PICKLE", id 101, eight bytes. */
constexpr const char* kLocatorType = "PICKLE";
constexpr uint16_t kLocatorId = 101;
constexpr uint32_t kLocatorSize = 8;
constexpr char kDevelopmentTag[4] = {'P', 'I', 'C', 'K'};  // first word: read the loose files
constexpr uint32_t kNoFileResources = 0xFFFFFFFFu;        // second word: no file-resource table

/* Block order inside a payload, and the loose files of development mode (same contents,
** without the length prefix). File resources come from kLooseFileResources. */
enum Block : int { kCode = 0, kCodeRelocations = 1, kData = 2, kDataRelocations = 3, kBlockCount = 4 };
constexpr const char* kLooseFiles[kBlockCount] = {"code1.dat", "code2.dat", "data1.dat", "data2.dat"};
constexpr const char* kLooseFileResources = "data3.dat";

/* Code relocation records: a kind byte, then the record. */
constexpr uint8_t kRelocNamed = 1;    // u32 head offset, u8 name length, name bytes
constexpr uint8_t kRelocDataRef = 2;  // u32 code offset of a word that gets the data address added

/* Name forms of a named reference. */
constexpr char kExternalPrefix[] = "!X";  // "!X" library "!" routine: an outside shared library
constexpr char kDeferredMark = '!';       // "!" kind [class "!"] member: resolved after plug-ins load

/* Data relocation command words (16-bit little-endian), applied with a cursor over the data. */
constexpr uint16_t kDataSkip = 0x8000;      // 1000 nnnn nnnn nnnn: advance n + 1 bytes
constexpr uint16_t kDataCodeWords = 0x4000; // 0100 000n nnnn nnnn: n + 1 words += code address
constexpr uint16_t kDataDataWords = 0x4200; // 0100 001n nnnn nnnn: n + 1 words += data address
constexpr uint16_t kDataCodeWords2 = 0x4600;// 0100 011n nnnn nnnn: same effect as kDataCodeWords
constexpr uint32_t kMaxSkip = 4096;
constexpr uint32_t kMaxRun = 512;

/* The data block begins with the entry routine's address and the project description's address. */
constexpr uint32_t kDataHeaderSize = 8;

/* Compiled constants: a table of 12; constant 4 is the unhandled-exception text. */
constexpr int kMaxCompiledConstants = 12;

} // namespace velt::payload
