/* pack.h: packing a payload into a copy of velt.exe and finding it again.
** The payload is appended to the executable; the 101 "PICKLE" resource, found through the PE
** resource directory, is patched with the payload offset and the file-resource table offset. */
#pragma once
#include <cstdint>
#include <string>

#include "compiler/payload/payload_writer.h"

namespace velt {

/* File offset of the locator resource's eight bytes inside a PE image. */
bool findLocator(const std::string& exe, uint32_t& fileOffset, std::string& error);

/* A copy of runtime with the payload (and the file-resource table, when not empty) appended. */
bool packExecutable(const std::string& runtime, const PayloadBlocks& blocks,
                    const std::string& fileResources, std::string& out, std::string& error);

/* Reads the locator of an executable: payload offset 0 means it carries no payload. */
bool readLocator(const std::string& exe, uint32_t& payloadOffset, uint32_t& fileResOffset,
                 std::string& error);

} // namespace velt
