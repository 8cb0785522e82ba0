// Reading drops: the shell's file-drop block in its wide and narrow forms and damaged ones (offsets
// past the block, no terminator), text cut at its zero byte, files kept by the accepted types,
// the drag item built from them, and the effect reported to the source (a copy, never a move).
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "files/dragdrop/drop_data_win32.h"
#include "files/file_classes.h"
#include "files/paths/file_types.h"
#include "library/strings/string_routines.h"

namespace {

/* A data object offering fixed blocks of bytes in global memory. */
class FakeDataObject : public IDataObject {
public:
  void offer(CLIPFORMAT format, const std::string& bytes) { blocks_[format] = bytes; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The tests keep this object on the stack, so the counts are fixed and a release deletes
  // nothing.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* medium) override {
    // The check has to come first: the map's index operator would add an empty block for an
    // unknown format, and QueryGetData would report it as offered from then on.
    if (QueryGetData(f) != S_OK) return DV_E_FORMATETC;
    const std::string& bytes = blocks_[f->cfFormat];
    // Each call makes a new block, because with pUnkForRelease null the receiver of the medium is
    // the one that frees it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override {
    // tymed is a set of flags, so a request that lists global memory among other media is accepted
    // too.
    return f && (f->tymed & TYMED_HGLOBAL) && blocks_.count(f->cfFormat) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
  std::map<CLIPFORMAT, std::string> blocks_;
};

/* A file-drop block as the shell makes it: the header, then the names, each ended by a zero, and
** one more zero. */
std::string dropBlock(const std::vector<std::string>& names, bool wide, DWORD offset = sizeof(DROPFILES)) {
  DROPFILES header{};
  // pFiles counts bytes from the start of the block to the first name. A test can pass another
  // offset while the names stay right behind the header.
  header.pFiles = offset;
  header.fWide = wide;
  std::string block(reinterpret_cast<const char*>(&header), sizeof header);
  for (const std::string& name : names) {
    // A zero after each byte makes UTF-16LE out of ASCII names; other characters would come out
    // wrong.
    for (char c : name) {
      block += c;
      if (wide) block += '\0';
    }
    block.append(wide ? 2 : 1, '\0');
  }
  // The end of the list is an empty name, one zero character of the block's width, after the zero
  // that closed the last name.
  block.append(wide ? 2 : 1, '\0');
  return block;
}

// The result of dropFiles is not looked at; a refused block shows as an empty list.
std::vector<std::string> files(FakeDataObject& data) {
  std::vector<std::string> paths;
  velt::dropFiles(&data, paths);
  return paths;
}

// The type table is global, so it is emptied before loading, to hold just these three types, and
// again afterwards for the tests that follow.
struct Drops : ::testing::Test {
  void SetUp() override {
    CreateApplicationClass();
    CreateFileClasses();
    velt::clearRuntimeFileTypes();
    // Extensions stand in the last field, separated by semicolons. The text type has none, so a
    // .txt file matches no type here.
    velt::LoadRuntimeFileTypes({{"text", "", "TEXT", ""}, {"WAVE", "", "WAVE", ".wav;.wave"}, {"AIFF", "", "AIFF", ".aif"}});
  }
  void TearDown() override { velt::clearRuntimeFileTypes(); }
};

} // namespace

TEST_F(Drops, FileBlocks) {
  std::vector<std::string> names = {"C:\\s\\kick.wav", "C:\\s\\notes.txt", "C:\\s\\pad.AIF"};
  for (bool wide : {true, false}) {
    FakeDataObject data;
    data.offer(CF_HDROP, dropBlock(names, wide));
    EXPECT_EQ(files(data), names) << wide;
  }
  FakeDataObject past;
  past.offer(CF_HDROP, dropBlock(names, true, 0x7FFFFFF0));  // the names would lie past the block
  EXPECT_TRUE(files(past).empty());
  FakeDataObject cut;
  // The narrow block ends in eight name characters and two zeros; dropping three bytes takes both
  // zeros and the last letter, so the name runs to the end of the data.
  std::string block = dropBlock({"C:\\a.wav"}, false);
  cut.offer(CF_HDROP, block.substr(0, block.size() - 3));  // "C:\a.w", no terminators
  ASSERT_EQ(files(cut).size(), 1u);
  // Only a prefix is compared, since GlobalAlloc may give a block larger than asked for and the
  // reader may see bytes behind the data.
  EXPECT_EQ(files(cut)[0].substr(0, 6), "C:\\a.w");
  FakeDataObject tiny;
  tiny.offer(CF_HDROP, "ab");  // shorter than the header
  EXPECT_TRUE(files(tiny).empty());
}

TEST_F(Drops, WhatAPaneTakes) {
  FakeDataObject data;
  data.offer(CF_HDROP, dropBlock({"C:\\kick.wav", "C:\\notes.txt", "C:\\snare.WAVE"}, true));
  velt::DropWants sounds{false, "AIFF;WAVE"};
  // Files keep the order of the drop, not that of the type list, and .WAVE matches .wave whatever
  // its case.
  EXPECT_EQ(velt::acceptedFiles(&data, sounds), (std::vector<std::string>{"C:\\kick.wav", "C:\\snare.WAVE"}));
  EXPECT_TRUE(velt::dropAcceptable(&data, sounds));
  EXPECT_FALSE(velt::dropAcceptable(&data, velt::DropWants{true, ""}));  // wants text, none offered
  EXPECT_FALSE(velt::dropAcceptable(&data, velt::DropWants{false, "AIFF"}));

  DragItemObject* drag = velt::BuildDragItem(&data, sounds);
  ASSERT_NE(drag, nullptr);
  std::string path;
  EXPECT_TRUE(velt::dragItemData(drag, velt::kDragFile, path));
  EXPECT_EQ(path, "C:\\kick.wav");
  // A new item stands at its first file. DragItemNextItem moves to the next and returns true, or
  // returns false once none is left.
  EXPECT_TRUE(DragItemNextItem(drag));
  EXPECT_TRUE(velt::dragItemData(drag, velt::kDragFile, path));
  EXPECT_EQ(path, "C:\\snare.WAVE");
  EXPECT_FALSE(DragItemNextItem(drag));
  RuntimeUnlockObject(drag);
  // With no acceptable file there is no item at all, so nothing has to be unlocked.
  EXPECT_EQ(velt::BuildDragItem(&data, velt::DropWants{false, "AIFF"}), nullptr);
}

TEST_F(Drops, TextAndEffects) {
  FakeDataObject data;
  // The explicit length, 7 + 1 + 4 = 12, keeps the zero and what follows it; a plain literal would
  // end at the zero and leave nothing to cut.
  data.offer(CF_TEXT, std::string("dropped\0rest", 12));
  std::string text;
  ASSERT_TRUE(velt::dropText(&data, text));
  EXPECT_EQ(text, "dropped");
  // Text and files are both wanted but just text is offered, and one match is enough for an item.
  DragItemObject* drag = velt::BuildDragItem(&data, velt::DropWants{true, "WAVE"});
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(DragItemTextAvailable(drag));
  RuntimeUnlockObject(drag);

  // The first argument holds the effects the source allows, the second whether the drop is
  // accepted. Copy results only when both permit it; a source offering move alone gets none.
  EXPECT_EQ(velt::dropEffect(DROPEFFECT_COPY | DROPEFFECT_MOVE, true), DWORD(DROPEFFECT_COPY));
  EXPECT_EQ(velt::dropEffect(DROPEFFECT_COPY, true), DWORD(DROPEFFECT_COPY));
  EXPECT_EQ(velt::dropEffect(DROPEFFECT_MOVE, true), DWORD(DROPEFFECT_NONE));  // never a move
  EXPECT_EQ(velt::dropEffect(DROPEFFECT_COPY, false), DWORD(DROPEFFECT_NONE));
}
