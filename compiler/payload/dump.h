/* dump.h: a readable listing of a payload: its blocks, the header words, the relocation records,
** the project description with its class and project object records, and every compiled routine
** disassembled with its named calls, call-site markers and trailer. */
#pragma once
#include <ostream>
#include <string>

#include "compiler/payload/payload_writer.h"

namespace velt {

void dumpPayload(const PayloadBlocks& blocks, std::ostream& out);

/* Reads a whole file; false when it cannot be read. */
bool readFile(const std::string& path, std::string& out);

/* Reads the blocks of a packed executable or of a folder of loose files. */
bool loadPayloadFrom(const std::string& path, PayloadBlocks& blocks, std::string& where,
                     std::string& error);

} // namespace velt
