/*
 * Checks how objects are placed in a video memory partition. An object joins its parent when
 * constructed, and Allocate then picks a range next to a reference object, either given or chosen
 * by the partition, while SetMemoryRange sets one directly. The tests compare the resulting
 * ranges, the events sent to a layout handler and the text of the trace lines.
 */
#include "graphics/device/GX_VideoMemoryPartition.h"

#include "graphics/device/GX_VideoMemoryLayoutHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Found by argument lookup, so beside the record's own namespace.
static bool operator==(const gxVideoMemoryRange& a, const gxVideoMemoryRange& b) {
  return a.start == b.start && a.end == b.end;
}

// GoogleTest finds this by argument lookup and uses it to print ranges in failure messages.
[[maybe_unused]] static void PrintTo(const gxVideoMemoryRange& r, std::ostream* os) {
  *os << "{" << r.start << ", " << r.end << "}";
}

namespace {

// The null reference leaves the choice of neighbour to the partition.
constexpr gxVideoObjectAllocationContext kDefault{nullptr, gxVideoObjectPlacement_PlaceAfter, 0};

struct RecordingHandler : gxVideoMemoryLayoutHandler {
  std::vector<std::string> events;
  void HandleAllocation(gxVideoMemoryObject* object) override { events.push_back("allocation " + object->GetName()); }
  void HandleResize(gxVideoMemoryObject* object) override { events.push_back("resize " + object->GetName()); }
};

TEST(VideoMemoryPartition, DefaultPlacementsFollowTheNewestObject) {
  gxVideoMemoryPartition root(nullptr);
  // Each request of 1000 bytes takes 1024, and the next range starts where the last one ended.
  const gxVideoMemoryRange expected[] = {{0, 1024}, {1024, 2048}, {2048, 3072}};
  for (const gxVideoMemoryRange& range : expected) {
    auto* object = new gxVideoMemoryObject(&root);
    object->Allocate(1000, kDefault);
    EXPECT_EQ(object->GetMemoryRange(), range);
  }
  EXPECT_EQ(root.GetMemoryRangeUsed(), (gxVideoMemoryRange{0, 3072}));
}

TEST(VideoMemoryPartition, AlignmentFollowsTheFlags) {
  struct {
    unsigned flags;
    int start;
  } const cases[] = {{0, 74496}, {4, 74496}, {1, 81920}, {2, 81920}};
  for (const auto& c : cases) {
    gxVideoMemoryPartition root(nullptr);
    auto* first = new gxVideoMemoryObject(&root);
    first->SetMemoryRange({0, 74496});
    auto* next = new gxVideoMemoryObject(&root);
    next->Allocate(100, {nullptr, gxVideoObjectPlacement_PlaceAfter, c.flags});
    EXPECT_EQ(next->GetMemoryRange().start, c.start) << "flags " << c.flags;
  }
}

TEST(VideoMemoryPartition, TheImplicitReferenceSkipsEmptyAndFixedObjects) {
  gxVideoMemoryPartition root(nullptr);
  auto* low = new gxVideoMemoryObject(&root);
  low->Allocate(4096, kDefault);
  auto* below = new gxVideoMemoryObject(&root);
  below->SetMemoryRange({65536, 65536 + 512});
  auto* lower = new gxVideoMemoryObject(&root);
  lower->Allocate(256, {below, gxVideoObjectPlacement_PlaceBefore, 0});
  EXPECT_EQ(lower->GetMemoryRange(), (gxVideoMemoryRange{65280, 65536}));
  auto* fixed = new gxVideoMemoryObject(&root);
  fixed->SetMemoryRange({1000000, 1000256});
  fixed->SetFixed(true);
  new gxVideoMemoryObject(&root);  // empty
  auto* next = new gxVideoMemoryObject(&root);
  next->Allocate(256, kDefault);
  // The empty and the fixed object are passed over, so the reference is "lower", which ends at
  // 65536. Only the reference decides the place: the result overlaps "below", which covers 65536
  // to 66048.
  EXPECT_EQ(next->GetMemoryRange(), (gxVideoMemoryRange{65536, 65792}));
}

TEST(VideoMemoryPartition, OversizeRequestsAreClampedAndShrinkToFitFollowsTheChildren) {
  gxVideoMemoryPartition root(nullptr);
  auto* user = new gxVideoMemoryPartition(&root);
  // A new partition starts with the whole 4 MiB of its parent, yet counts nothing as used until it
  // has children.
  EXPECT_EQ(user->GetMemoryRange(), (gxVideoMemoryRange{0, 4194304}));
  EXPECT_EQ(user->GetMemoryRangeUsed(), (gxVideoMemoryRange{0, 0}));
  auto* huge = new gxVideoMemoryObject(user);
  huge->Allocate(5000000, kDefault);
  // The request for 5000000 bytes is cut to the partition's 4194304.
  EXPECT_EQ(huge->GetMemoryRange(), (gxVideoMemoryRange{0, 4194304}));
  huge->SetMemoryRange({8192, 16384});
  user->ShrinkToFit();
  EXPECT_EQ(user->GetMemoryRange(), (gxVideoMemoryRange{8192, 16384}));
  delete user;
  // Deleting a partition also takes it off its parent's list.
  EXPECT_TRUE(root.GetChildren().empty());
}

TEST(VideoMemoryPartition, TheHandlerHearsAResizeThenAnAllocation) {
  gxVideoMemoryPartition root(nullptr);
  RecordingHandler handler;
  root.SetLayoutHandler(&handler);
  auto* object = new gxVideoMemoryObject(&root);
  object->SetName("Surface");
  object->Allocate(256, kDefault);
  // Allocate sets the range before it reports the allocation, so the resize is heard first.
  EXPECT_EQ(handler.events, (std::vector<std::string>{"resize Surface", "allocation Surface"}));
  // The handler is declared after root and so destroyed before it; detaching it keeps root from
  // holding a dead pointer.
  root.SetLayoutHandler(nullptr);
}

TEST(VideoMemoryPartition, TraceLines) {
  gxVideoMemoryPartition root(nullptr);
  gxVideoMemoryPartition user(&root);
  auto* depth = new gxVideoMemoryObject(&user);
  depth->SetName("Depth");
  // 0x60000 - 0x40000 is 0x20000, or 131072 bytes, hence the 128K below.
  depth->SetMemoryRange({0x40000, 0x60000});
  // Four spaces, "Object" in 15 columns, a blank and "Depth" quoted, all in 42 columns; two blanks; "128K"
  // right-aligned in 5; the range in hex.
  const std::string label = "    " + std::string("Object") + std::string(9, ' ') + " \"Depth\"";
  ASSERT_EQ(label.size(), 27u);
  EXPECT_EQ(depth->FormatTraceLine(), label + std::string(42 - 27, ' ') + "  " + " 128K 00040000 00060000\n");
  depth->SetName("");
  depth->SetMemoryRange({0x40000, 0x40000});
  // An empty name drops the quotes, and an empty range leaves the size column blank.
  EXPECT_EQ(depth->FormatTraceLine(), "    Object" + std::string(42 - 10, ' ') + "  " + "      00040000 00040000\n");
  // The root has no indent, against four spaces for an object two levels down. Its label takes 15
  // + 1 + 6 = 22 columns.
  EXPECT_EQ(root.FormatTraceLine(),
            "Partition       \"root\"" + std::string(42 - 22, ' ') + "  " + "4096K 00000000 00400000\n");
}

}  // namespace
