/*
 * Checks where the robot starts when it arrives through a warp gate, and which gate opens for it.
 * Each test links gates under `first`, writes the last gate used into the shared progress data,
 * then passes `first` to the function under test and reads back the returned gate, the position
 * and the orientation. The progress and episode data outlive a test, so the fixture puts them back
 * after each one.
 */
#include "game/player/GM_WarpgateStartInfo.h"

#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"

#include <gtest/gtest.h>


namespace {

// A gate standing where a test puts it; the first one keeps the others as its children (the creature order).
class PlacedGate : public gmCreatureWarpGate {
 public:
  PlacedGate(int gate, bool alternative, const mlVector3D& position, const mlQuaternion& orientation)
      : gmCreatureWarpGate(nullptr), m_position(position), m_orientation(orientation) {
    SetGateNumber(gate);
    SetAlternativeDirectory(alternative);
  }
  mlVector3D GetPosition() const override { return m_position; }
  mlQuaternion GetOrientation() const override { return m_orientation; }
  void Adopt(gmCreatureBase* child) { AddChild(child, 1000); }
  void Release(gmCreatureBase* child) { RemoveChild(child); }

 private:
  mlVector3D m_position;
  mlQuaternion m_orientation;
};

class WarpgateStart : public ::testing::Test {
 protected:
  void TearDown() override {
    // Members are destroyed in reverse order, so `third` and `second` go before `first`. Unlinking
    // them here means `first` holds no child that is already destroyed.
    first.Release(&second);
    first.Release(&third);
    Progress().SetLastWarpGateUsed(0, 0, false);
    Progress().SetUseAlternativeEpisodeDirectory(3, false);
    Progress().SetUseAlternativeEpisodeDirectory(0, false);
    gmMetaGame::GetEpisodeData()->SetEpisode(0);
  }
  static gmMetaGameProgressData& Progress() { return *gmMetaGame::GetProgressData(); }
  // The gates that opened for the robot's arrival.
  int Spawns() const {
    int count = 0;
    // A gate counts only when it is both marked as the spawn gate and opening; the bool adds 0 or
    // 1.
    for (const PlacedGate* gate : {&first, &second, &third})
      count += gate->IsSpawnGate() && gate->GetState() == gmCreatureWarpGate::State_Opening;
    return count;
  }
  PlacedGate first{0, false, mlVector3D(100.0f, 0.0f, 5.0f), mlQuaternionIdentity};
  PlacedGate second{2, false, mlVector3D(-20.0f, 40.0f, 1.0f), mlQuaternion(0.70710678f, 0.0f, 0.0f, 0.70710678f)};
  PlacedGate third{2, true, mlVector3D(7.0f, 7.0f, 7.0f), mlQuaternionIdentity};
};

TEST_F(WarpgateStart, TheRobotStartsFourteenUnitsBeforeTheLastGateUsed) {
  // `third` has the same number 2 and comes first among the children, but belongs to the
  // alternative directory. It must be passed over while that directory is off.
  first.Adopt(&third);
  first.Adopt(&second);
  Progress().SetLastWarpGateUsed(0, 2, true);
  mlVector3D position;
  mlQuaternion orientation;
  EXPECT_EQ(gmMorphonCreature_ComputeWarpgateStartInfoFrom(&first, position, orientation, true), &second);
  EXPECT_NEAR(position.x, -20.0f, 1e-4f);
  // The gate is turned a quarter about Z, so its forward axis is +Y: 40 + 14 = 54, with x and z
  // unchanged.
  EXPECT_NEAR(position.y, 54.0f, 1e-4f);
  EXPECT_NEAR(position.z, 1.0f, 1e-5f);
  EXPECT_NEAR(orientation.z, second.GetOrientation().z, 1e-6f);
  EXPECT_EQ(Spawns(), 1);
  // Not spawning: the same place, the gate stays shut.
  EXPECT_EQ(gmMorphonCreature_ComputeWarpgateStartInfoFrom(&first, position, orientation, false), &second);
  EXPECT_EQ(Spawns(), 1);
}

TEST_F(WarpgateStart, TheAlternativeDirectoryTakesItsOwnGateAndEpisodeThreeKeepsItShutUntilDone) {
  // The order is swapped here: the ordinary gate 2 is met first, so only the directory flag can
  // make `third` the answer.
  first.Adopt(&second);
  first.Adopt(&third);
  Progress().SetLastWarpGateUsed(3, 2, true);
  gmMetaGame::GetEpisodeData()->SetEpisode(3);
  Progress().SetUseAlternativeEpisodeDirectory(3, true);
  mlVector3D position;
  mlQuaternion orientation;
  EXPECT_EQ(gmMorphonCreature_ComputeWarpgateStartInfoFrom(&first, position, orientation, true), &third);
  // An unturned gate faces +X, so 7 + 14 = 21.
  EXPECT_NEAR(position.x, 21.0f, 1e-4f);
  EXPECT_EQ(Spawns(), 0);
}

TEST_F(WarpgateStart, WithoutAMatchingGateTheOriginAndNull) {
  Progress().SetLastWarpGateUsed(0, 5, true);
  // Both outputs start with values that differ from the expected ones, which proves the call
  // writes them even when it finds no gate.
  mlVector3D position(3.0f, 3.0f, 3.0f);
  mlQuaternion orientation(0.0f, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(gmMorphonCreature_ComputeWarpgateStartInfoFrom(&first, position, orientation, true), nullptr);
  EXPECT_EQ(position.x, 0.0f);
  EXPECT_EQ(orientation.w, 1.0f);
  EXPECT_EQ(gmMorphonCreature_ComputeWarpgateStartInfoFrom(nullptr, position, orientation, true), nullptr);
  EXPECT_EQ(Spawns(), 0);
}

}  // namespace
