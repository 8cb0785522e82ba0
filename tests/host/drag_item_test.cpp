// "DragItem": the current item and NextItem over a drop of several files, text entries replaced in
// place, what this host does not keep, and the objects a drag item holds released with it.
#include <gtest/gtest.h>

#include <string>

#include "files/dragdrop/drag_item.h"
#include "files/file_classes.h"
#include "files/folders/folder_item.h"
#include "library/strings/string_routines.h"
#include "objects/accessors.h"
#include "tests/host/string_values.h"

using velt_test::take;
using velt_test::Text;

namespace {

// Tests start from a new drag item, made only after both class-creation calls have run. They store
// entries by item number and kind, then read back whatever the current item holds, so the position
// that DragItemNextItem moves decides the answers. The fixture owns one reference to the drag item
// and gives it up in TearDown. Objects handed out by the getters carry a reference of their own,
// which the caller must unlock.
struct DragItems : ::testing::Test {
  void SetUp() override {
    CreateApplicationClass();
    CreateFileClasses();
    drag = velt::newDragItem();
  }
  void TearDown() override { RuntimeUnlockObject(drag); }
  std::string folderItemPath() {
    ObjectBase* item = dragItemFolderItemGetter(drag, 0);
    if (!item) return "(nil)";
    std::string path = take(fileAbsolutePathGetter(static_cast<FolderItemObject*>(item), 0));
    RuntimeUnlockObject(item);
    return path;
  }
  DragItemObject* drag = nullptr;
};

} // namespace

TEST_F(DragItems, FilesOneItemEach) {
  velt::setDragItemData(drag, 1, velt::kDragFile, "C:\\s\\kick.wav");
  velt::setDragItemData(drag, 2, velt::kDragFile, "C:\\s\\snare.wav");
  EXPECT_EQ(drag->mCurrentItem, 1);
  EXPECT_TRUE(DragItemFolderItemAvailable(drag));
  EXPECT_EQ(folderItemPath(), "C:\\s\\kick.wav");
  EXPECT_FALSE(DragItemTextAvailable(drag));
  EXPECT_TRUE(DragItemNextItem(drag));
  EXPECT_EQ(folderItemPath(), "C:\\s\\snare.wav");
  EXPECT_FALSE(DragItemNextItem(drag));  // past the last item
  EXPECT_FALSE(DragItemFolderItemAvailable(drag));
  EXPECT_EQ(folderItemPath(), "(nil)");
}

TEST_F(DragItems, TextOfTheCurrentItem) {
  EXPECT_FALSE(DragItemTextAvailable(drag));
  EXPECT_EQ(take(dragItemTextGetter(drag, 0)), "");
  dragItemTextSetter(drag, 0, *Text("first"));
  // A second set on the same item replaces the text; it neither appends nor moves on to another
  // item.
  dragItemTextSetter(drag, 0, *Text("second"));
  EXPECT_EQ(take(dragItemTextGetter(drag, 0)), "second");
  // The answer is false because item 2 has no entry, yet the current item still moves from 1 to 2.
  // The text set below therefore lands on item 2.
  EXPECT_FALSE(DragItemNextItem(drag));
  EXPECT_FALSE(DragItemTextAvailable(drag));  // item 2 holds nothing
  dragItemTextSetter(drag, 0, *Text("two"));
  EXPECT_EQ(take(dragItemTextGetter(drag, 0)), "two");
}

TEST_F(DragItems, WhatThisHostDoesNotKeep) {
  velt::setDragItemData(drag, 1, velt::kDragFile, "C:\\x.wav");
  dragItemFolderItemSetter(drag, 0, nullptr);
  DragItemSetMacData(drag, *Text("TEXT"), *Text("data"));
  DragItemAddItem(drag, 1, 2, 3, 4);
  EXPECT_FALSE(DragItemMacDataAvailable(drag, *Text("TEXT")));
  EXPECT_EQ(take(DragItemGetMacData(drag, *Text("TEXT"))), "");
  EXPECT_FALSE(DragItemPictureAvailable(drag));
  EXPECT_EQ(dragItemPictureGetter(drag, 0), nullptr);
  // Had the 1, 2, 3 and 4 passed to DragItemAddItem been kept as the drop bounds, this sum would
  // be 10.
  EXPECT_EQ(dragItemDropLeft(drag, 0) + dragItemDropTop(drag, 0) + dragItemDropWidth(drag, 0) + dragItemDropHeight(drag, 0), 0);
  EXPECT_EQ(folderItemPath(), "C:\\x.wav");  // the setter changed nothing
}

TEST_F(DragItems, HeldObjectsAreReleased) {
  ObjectBase* cursor = CreateInstance(&objectClass);
  objSetter(drag, 24, cursor);
  // One reference belongs to this test from creation and one to the drag item's field, which makes
  // 2. Releasing the drag item must bring it back to 1.
  EXPECT_EQ(cursor->refCount, 2);
  ObjectBase* other = formNewDragItem(nullptr);
  EXPECT_EQ(static_cast<DragItemObject*>(other)->mCurrentItem, 1);
  RuntimeUnlockObject(other);
  RuntimeUnlockObject(drag);
  // TearDown unlocks whatever this pointer holds, so leaving the released object here would
  // release it twice.
  drag = nullptr;
  EXPECT_EQ(cursor->refCount, 1);
  RuntimeUnlockObject(cursor);
}
