// The note players' MIDI output through its log: the output opens with the first player and closes
// with the last, channels go lowest first and a seventeenth player gets none, and the bytes of
// notes and program changes are those the device would receive.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/note_channels.h"

using namespace velt::media;

namespace {

std::vector<std::string> logLines(const std::string& path) {
  std::vector<std::string> lines;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char line[64];
    while (std::fgets(line, sizeof line, f)) {
      std::string s(line);
      while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
      lines.push_back(s);
    }
    std::fclose(f);
  }
  return lines;
}

} // namespace

TEST(NoteChannels, ChannelsBytesAndTheOutputsLife) {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  std::string log = std::string(dir) + "velt-midi.log";
  DeleteFileA(log.c_str());
  _putenv(("VELT_MIDI_LOG=" + log).c_str());

  int32_t channels[17];
  bool owned[17];
  for (int i = 0; i < 17; ++i) owned[i] = noteChannelTaken(channels[i]);
  for (int i = 0; i < 16; ++i) {
    EXPECT_TRUE(owned[i]);
    EXPECT_EQ(channels[i], i);
  }
  EXPECT_FALSE(owned[16]) << "a seventeenth player gets no channel";
  noteChannelFreed(channels[3], owned[3]);
  int32_t again = -1;
  EXPECT_TRUE(noteChannelTaken(again));
  EXPECT_EQ(again, 3) << "the lowest free channel";

  sendNote(0, 60, 100);
  sendNote(0, 60, 0);
  sendNote(5, 300, 2);   // a note past 255 spills into the velocity byte (1 | 2)
  sendProgram(2, 41);
  for (int i = 0; i < 17; ++i)
    if (i != 3) noteChannelFreed(channels[i], owned[i]);
  noteChannelFreed(again, true);
  EXPECT_EQ(logLines(log), (std::vector<std::string>{"open", "90 3C 64", "80 3C 40", "95 2C 03", "C2 29 00", "close"}));
  _putenv("VELT_MIDI_LOG=");
}
