/* loader.h: finding, reading, linking and running the application payload.
** Loading happens once, before any application code runs; any damage found in the payload stops
** it with a message and nothing of the application runs. */
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "loader/relocation.h"

extern HINSTANCE hInst;
extern uint8_t* pCodeSegment;
extern uint8_t* pDataSegment;
extern uint32_t gFileResOffset;

bool LoadProgram();
uint8_t* LoadLoaderFile(const char* path, uint32_t* length);
bool FindFileResource(int32_t index, HANDLE* file, uint32_t* offset);
/* The same through the movie toolkit's file calls: the toolkit's reference to the open file. */
bool FindQTFileResource(int32_t index, int16_t* fileRef, uint32_t* offset);
/* The file holding the file-resource table: the program itself, or "data3.dat" in development mode. */
bool fileResourceFileName(std::string& name);

/* Applies a code relocation block to the loaded code and data blocks. */
bool ApplyCodeRelocation(const uint8_t* block, int32_t length, std::string& error);
/* Applies the data relocation block, then frees it. */
bool ApplyDataRelocation(uint8_t* block, uint32_t length, std::string& error);

/* Deferred references: recorded while linking, resolved once plug-ins are loaded. */
void addDeferredCodeRelocation(std::string_view name, uint32_t head);
bool ApplyDeferredCodeRelocation(std::string& error);
/* Writes out and loads the payload's plug-in libraries (Win32InstallPlugins named the list); false
** with the message when one cannot be written, loaded or entered, or its registration was refused. */
bool LoadWin32Plugins(std::string& error);
void* getPluginRoutineToc(std::string_view name);

namespace velt {
/* Sets the code and data blocks the relocation routines work on (LoadProgram does this). */
void setProgramBlocks(uint8_t* code, uint32_t codeSize, uint8_t* data, uint32_t dataSize);
/* The loaded blocks as the relocation code sees them. */
LinkImage programImage();
}
