// Cells and portals: which cells the portal walk reaches and culls, the point and sphere queries, lookups
// by name and by cells, and the manager's and cells' data in both forms.
#include "graphics/scene/GX_CellManager.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Sphere.h"
#include "graphics/scene/GX_Cell.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "tests/support/TS_CellWorld.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SceneNodeIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using ts::CellWorld;

// The camera's frustum at `position`, looking along +x or, turned, along -x.
mlxFrustum Camera(bool turned = false) {
  mlxFrustum frustum;
  frustum.SetTransform(
      mlTransform(turned ? mlQuaternion(mlAxis::Z, 3.14159265f) : mlQuaternionIdentity, mlVector3D(0, 0, 0), 1.0f));
  frustum.ResetClipPlanes();
  return frustum;
}

class CellManager : public ::testing::Test {
 protected:
  std::vector<std::string> Visible() const {
    std::vector<std::string> names;
    for (const gxCell* cell : world.manager.GetVisibleCells()) names.emplace_back(cell->GetName());
    return names;
  }
  std::vector<std::string> Culled() const {
    std::vector<std::string> names;
    for (const gxSceneNode* node : walk.Queued()) names.emplace_back(node->GetName());
    return names;
  }
  void CullFrom(const mlVector3D& eye, bool turned = false) {
    walk.list0.Clear();
    world.manager.SetCameraView(Camera(turned), eye, mlVector3D(turned ? -1.0f : 1.0f, 0, 0));
    world.manager.Cull();
  }

  tsRecordingDevice device;
  ts::CullWalk walk{device};
  CellWorld world;
};

using Names = std::vector<std::string>;

TEST_F(CellManager, TheWalkReachesTheCellsSeenThroughOpenPortals) {
  world.Corridor();
  CullFrom(mlVector3D(0, 0, 0));
  EXPECT_EQ(Visible(), (Names{"A", "B", "C"}));
  EXPECT_EQ(Culled(), (Names{"A", "B", "C"}));
  EXPECT_TRUE(world.manager.IsVisible(world.manager.GetCell(2)));
  EXPECT_TRUE(world.manager.IsVisible(mlxSphere(mlVector3D(40, 0, 0), 1), false));
}

TEST_F(CellManager, ThePortalsTheViewCannotPassKeepTheWalkInItsCell) {
  const struct {
    const char* what;
    float normalX;
    bool turned;
    bool open;
  } cases[] = {
      {"the portal faces away from the eye", -1, false, true},
      {"the portal is behind the camera", 1, true, true},
      {"the portal is closed", 1, false, false},
  };
  for (const auto& c : cases) {
    CellWorld level;
    level.AddSpan("A", 0, -10, 10);
    level.AddSpan("B", 1, 10, 30);
    level.AddPortal(0, 1, 10, c.normalX, 1);
    level.AddPortal(1, 0, 10, -c.normalX, 0);
    level.Link();
    level.manager.SetPortalOpen(1, c.open);
    level.manager.Cull(Camera(c.turned), mlVector3D(0, 0, 0), mlVector3D(1, 0, 0));
    ASSERT_EQ(level.manager.GetVisibleCells().size(), 1u) << c.what;
    EXPECT_STREQ(level.manager.GetVisibleCells()[0]->GetName(), "A") << c.what;
    EXPECT_FALSE(level.manager.IsVisible(level.manager.GetCell(1))) << c.what;
  }
}

TEST_F(CellManager, ClosingAPortalPairHidesTheCellsBehindIt) {
  world.Corridor();
  world.manager.SetPortalOpen(3, false);  // C -> B, and with it B -> C
  EXPECT_FALSE(world.manager.GetPortals()[2].open);
  CullFrom(mlVector3D(0, 0, 0));
  EXPECT_EQ(Visible(), (Names{"A", "B"}));
  EXPECT_FALSE(world.manager.IsVisible(world.manager.GetCell(2)));
  EXPECT_FALSE(world.manager.IsVisible(mlxSphere(mlVector3D(40, 0, 0), 1), false));
  world.manager.SetPortalOpen(2, true);
  CullFrom(mlVector3D(0, 0, 0));
  EXPECT_EQ(Visible(), (Names{"A", "B", "C"}));
}

TEST_F(CellManager, TheWalkDoesNotTurnBack) {
  // B also leads back to A through a second opening at x = 25, open and in view: the walk from A does not
  // take it, nor the opposite of the portal it came through.
  world.AddSpan("A", 0, -10, 10);
  world.AddSpan("B", 1, 10, 30);
  world.AddPortal(0, 1, 10, 1, 1);
  world.AddPortal(1, 0, 10, -1, 0);
  world.AddPortal(1, 0, 25, 1, 3);
  world.Link();
  CullFrom(mlVector3D(0, 0, 0));
  EXPECT_EQ(Visible(), (Names{"A", "B"}));
  EXPECT_EQ(world.manager.GetLastWalkStepCount(), 2);
}

TEST_F(CellManager, AWalkOverACraftedPortalGraphStopsAtItsBudget) {
  // Eight cells sharing one box, each with a portal to every other through the same opening in view: the
  // walk would branch six ways at each of 31 levels.
  const int count = 8;
  const char* names[count] = {"K0", "K1", "K2", "K3", "K4", "K5", "K6", "K7"};
  for (int i = 0; i < count; ++i) world.AddSpan(names[i], i, -10, 10);
  for (int from = 0; from < count; ++from) {
    for (int to = 0; to < count; ++to) {
      if (to != from) world.AddPortal(from, to, 5, 1, 0xFFFF);
    }
  }
  world.Link();
  CullFrom(mlVector3D(0, 0, 0));
  EXPECT_EQ(world.manager.GetLastWalkStepCount(), 4096);
  EXPECT_EQ(Visible().size(), static_cast<std::size_t>(count));
}

TEST_F(CellManager, TheVisibleListHoldsSixtyFourCells) {
  // One cell with a portal into each of 69 others, all through one opening in view; the cells without
  // geometry, more than the walk's display lists could take.
  const int count = 70;
  for (int i = 0; i < count; ++i) delete world.AddSpan(("K" + std::to_string(i)).c_str(), i, -10, 10)->GetFirstChild();
  for (int to = 1; to < count; ++to) world.AddPortal(0, to, 5, 1, 0xFFFF);
  world.Link();
  CullFrom(mlVector3D(0, 0, 0));
  ASSERT_EQ(Visible().size(), 64u);
  EXPECT_EQ(Visible().back(), "K63");
  EXPECT_FALSE(world.manager.IsVisible(world.manager.GetCell(64)));
}

TEST_F(CellManager, NoCellHoldingTheCameraCullsNothing) {
  world.Corridor();
  CullFrom(mlVector3D(-100, 0, 0));
  EXPECT_TRUE(Visible().empty());
  EXPECT_TRUE(Culled().empty());
}

TEST_F(CellManager, PointsLieInCellsByBothBoxes) {
  // A box from -5 to 5 on each axis, turned 45 degrees about z inside an aligned box of twice the size.
  const float c = std::sqrt(0.5f);
  gxCell* cell = world.AddCell("Turned", 0, mlVector3D(-10, -10, -5), mlVector3D(10, 10, 5));
  cell->SetBoxes(cell->GetAlignedBox(),
                 mlxOrientedBox(mlMatrix3x3(mlVector3D(c, c, 0), mlVector3D(-c, c, 0), mlVector3D(0, 0, 1)),
                                mlVector3D(0, 0, 0), mlVector3D(5, 5, 5)));
  const struct {
    mlVector3D point;
    bool inside;
  } cases[] = {
      {{0, 0, 5}, true},          // on an aligned face and an oriented one
      {{0, 0, 5.005f}, false},    // past the aligned box
      {{5 * c, 5 * c, 0}, true},  // on the oriented face along its first axis
      {{5.005f * c, 5.005f * c, 0}, true},
      {{5.02f * c, 5.02f * c, 0}, false},
      {{8, 0, 0}, false},  // in the aligned box's corner, outside the turned one
  };
  for (const auto& t : cases) {
    gxCell* found[4];
    EXPECT_EQ(world.manager.GetCells(t.point, found, 4), t.inside ? 1 : 0) << t.point.x << " " << t.point.z;
  }
}

TEST_F(CellManager, ExcludedCellsLeaveTheResultWithoutHoles) {
  gxCell* a = world.AddSpan("A", 0, -10, 10);
  gxCell* b = world.AddSpan("B", 1, -10, 10);
  gxCell* c = world.AddSpan("C", 2, -10, 10);
  gxCell* d = world.AddSpan("D", 3, -10, 10);
  gxCell* found[10] = {};
  EXPECT_EQ(world.manager.GetCells(mlVector3D(0, 0, 0), found, 2), 2);  // the maximum
  a->AddExcludedCell(1);
  EXPECT_EQ(world.manager.GetCells(mlVector3D(0, 0, 0), found, 10), 3);
  EXPECT_EQ(found[0], a);
  EXPECT_EQ(found[1], d);  // the last entry moves into the hole
  EXPECT_EQ(found[2], c);
  c->AddExcludedCell(3);
  d->AddExcludedCell(2);
  ASSERT_EQ(world.manager.GetCells(mlVector3D(0, 0, 0), found, 10), 1);
  EXPECT_EQ(found[0], a);
  (void)b;
}

TEST_F(CellManager, SpheresAndNames) {
  world.Corridor();
  gxCell* outside = world.AddSpan("Cell_Outside", 3, -100, 100);
  world.manager.BuildCellLookupArray();
  EXPECT_EQ(world.manager.FindCell("cell_outside"), outside);
  EXPECT_EQ(world.manager.FindCell("b"), world.manager.GetCell(1));
  EXPECT_EQ(world.manager.FindCell("nowhere"), nullptr);
  EXPECT_EQ(world.manager.GetOutsideCell(), outside);
  EXPECT_EQ(world.manager.FindPortal(1, 2), &world.manager.GetPortals()[2]);
  EXPECT_EQ(world.manager.FindPortal(0, 2), nullptr);
  // In the outside cell only; reaching into A by its radius.
  EXPECT_TRUE(world.manager.IsOutside(mlxSphere(mlVector3D(-50, 0, 0), 1)));
  EXPECT_FALSE(world.manager.IsOutside(mlxSphere(mlVector3D(-11, 0, 0), 1.5f)));
  CullFrom(mlVector3D(0, 0, 0));
  // Both cells holding the eye start a walk, in index order.
  EXPECT_EQ(Visible(), (Names{"A", "B", "C", "Cell_Outside"}));
  const mlxSphere far(mlVector3D(80, 0, 0), 1);
  EXPECT_TRUE(world.manager.IsVisible(far, false));
  EXPECT_FALSE(world.manager.IsVisible(far, true));
}

TEST(CellManagerInstances, TheNewestManagerIsCurrentUntilItGoes) {
  auto first = std::make_unique<gxCellManager>();
  auto second = std::make_unique<gxCellManager>();
  EXPECT_EQ(gxCellManager::GetCurrentInstance(), second.get());
  EXPECT_EQ(gxCellManager::GetFirstInstance(), second.get());
  EXPECT_EQ(second->GetNextInstance(), first.get());
  EXPECT_TRUE(second->GetIsCameraUpdateEnabled());
  second.reset();
  EXPECT_EQ(gxCellManager::GetCurrentInstance(), nullptr);
  EXPECT_EQ(gxCellManager::GetFirstInstance(), first.get());
}

// The corridor with C excluded by B, as it reads from a file.
std::string CorridorFile(bool binary) {
  CellWorld world;
  world.manager.SetName("Cells");
  world.Corridor();
  world.manager.GetCell(1)->AddExcludedCell(2);
  return ts::WriteNode(world.manager, binary);
}

class CellFile : public ::testing::TestWithParam<bool> {
 protected:
  ts::GraphicsLibrary library;
};

TEST_P(CellFile, ReadsBackWhatItWrites) {
  const std::string bytes = CorridorFile(GetParam());
  std::unique_ptr<gxSceneNode> node = ts::ReadNode(bytes, GetParam());
  auto* manager = dynamic_cast<gxCellManager*>(node.get());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(gxCellManager::GetCurrentInstance(), manager);
  ASSERT_EQ(manager->GetPortals().size(), 4u);
  const gxPortal& portal = manager->GetPortals()[2];
  EXPECT_EQ(portal.index, 2);
  EXPECT_EQ(portal.oppositeIndex, 3);
  EXPECT_EQ(portal.fromCell, 1);
  EXPECT_EQ(portal.toCell, 2);
  EXPECT_TRUE(portal.open);
  EXPECT_EQ(portal.GetPoint(2).y, 2.0f);
  EXPECT_EQ(portal.sphereCentre.x, 30.0f);
  gxCell* b = manager->GetCell(1);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->GetName(), "B");
  ASSERT_EQ(b->GetPortals().size(), 2u);
  EXPECT_EQ(b->GetPortals()[1], &manager->GetPortals()[2]);
  EXPECT_EQ(b->GetExcludedCells(), (std::vector<std::uint16_t>{2}));
  EXPECT_EQ(b->GetAlignedBox().GetUpper().x, 30.0f);
  EXPECT_EQ(b->GetOrientedBox().GetCentre().x, 20.0f);
  EXPECT_EQ(ts::WriteNode(*manager, GetParam()), bytes);
}

INSTANTIATE_TEST_SUITE_P(Forms, CellFile, ::testing::Values(false, true));

TEST(CellFileText, TheOrientedBoxIsStoredColumnByColumn) {
  ts::GraphicsLibrary library;
  gxCell cell;
  cell.SetBoxes(mlxAlignedBox(mlVector3D(0, 0, 0), mlVector3D(1, 1, 1)),
                mlxOrientedBox(mlMatrix3x3(mlVector3D(1, 2, 3), mlVector3D(4, 5, 6), mlVector3D(7, 8, 9)),
                               mlVector3D(10, 11, 12), mlVector3D(13, 14, 15)));
  const std::string text = ts::WriteNode(cell, false);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex("~OBB\\s*\\{([^}]*)\\}")));
  std::string numbers = std::regex_replace(std::string(m[1]), std::regex("\\s+"), " ");
  EXPECT_EQ(numbers, " 1 4 7 2 5 8 3 6 9 13 14 15 10 11 12 ");
}

TEST(CellFileText, AVersion0CellHasNoExcludedCells) {
  ts::GraphicsLibrary library;
  std::string text = CorridorFile(false);

  // Every cell as version 0: its excluded-cell lines go.
  text = std::regex_replace(text, std::regex("(~Cell\\s*\\{\\s*Version\\t)1"), "$010");
  text = std::regex_replace(text, std::regex("\\s*excludedCellCount[^\\n]*\\n\\s*~ExcludedCells\\s*\\{[^}]*\\}"), "");
  std::unique_ptr<gxSceneNode> node = ts::ReadNode(text, false);
  auto* manager = dynamic_cast<gxCellManager*>(node.get());
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->GetCell(1), nullptr);
  EXPECT_TRUE(manager->GetCell(1)->GetExcludedCells().empty());
  EXPECT_EQ(manager->GetCell(2)->GetPortals().size(), 1u);
}

TEST(CellFileClasses, RegisteredUnderTheirClassNames) {
  ts::GraphicsLibrary library;
  std::unique_ptr<gxSceneNode> manager(gxSceneNodeFactory::CreateInstance("gxCellManager"));
  std::unique_ptr<gxSceneNode> cell(gxSceneNodeFactory::CreateInstance("gxCell"));
  EXPECT_NE(dynamic_cast<gxCellManager*>(manager.get()), nullptr);
  EXPECT_NE(dynamic_cast<gxCell*>(cell.get()), nullptr);
}

TEST(CellFileDeathTest, IndicesTheLevelDoesNotHaveAreRefused) {
  const struct {
    std::regex find;
    const char* replace;
    const char* report;
  } cases[] = {
      // B's second portal index (2) becomes 4, past the four portals.
      {std::regex("(~Portals\\s*\\{\\s*)1(\\s+)2(\\s*\\})"), "$011$024$03", "portal index is outside"},
      // C's index becomes 3 with three cells.
      {std::regex("(~Cell\\s*\\{\\s*Version\\t1\\s*)2"), "$013", "index is outside 0..cells - 1"},
      // C's index becomes 1, B's too.
      {std::regex("(~Cell\\s*\\{\\s*Version\\t1\\s*)2"), "$011", "two cells have the same index"},
  };
  std::string text;
  {
    ts::GraphicsLibrary library;
    text = CorridorFile(false);
  }
  for (const auto& c : cases) {
    const std::string bad = std::regex_replace(text, c.find, c.replace);
    ASSERT_NE(bad, text) << c.report;
    EXPECT_EXIT(
        {
          ts::GraphicsLibrary library;
          ts::ReadNode(bad, false);
        },
        ::testing::ExitedWithCode(1), c.report);
  }
}

}  // namespace
