// The placed pickup, the creature a level's data makes for each pickup it places: it registers its type with
// the pickup manager when made, and on each resume spawns its pickup, but neither a Lorechip nor a Gizmite the
// player owns; a disk takes its spawn event. More placed disks of one kind than the pool holds leave the rest
// out, each with a debug line. (Where each stands comes from the creature system's records: the village's run
// shows the places.)
#include "files/data/DB_VectorData.h"
#include "game/actors/GM_PickupPlaced.h"
#include "game/world/GM_PickupBase.h"
#include "game/world/GM_PickupManager.h"
#include "game/world/GM_PickupPanel.h"
#include "tests/game/world/TS_PickupGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gmPickupPlacedTest {

class PlacedPickups : public ::testing::Test {
 protected:
  void TearDown() override {
    placed.clear();
    manager.Shutdown();
    gmEventSystem::Shutdown();
  }
  void SetUp() override { gmEventSystem::Startup(); }
  // A placed pickup of the type at the point, made as the creature factory makes it.
  gmPickupPlaced& Place(int type, const mlVector3D& at, const char* spawnEvent = nullptr) {
    objects.push_back(ts::DataObject("PickupPlaced"));
    dbObject& object = *objects.back();
    object.SetId(static_cast<std::uint16_t>(3000 + objects.size()));
    auto* position = new dbVectorData;
    position->SetLabel("Position");
    position->SetDataVector(at);
    object.AddData(position);
    ts::AddLong(object, "PickupToSpawn", type);
    if (spawnEvent != nullptr) ts::AddString(object, "SpawnEvent", spawnEvent);
    placed.push_back(std::make_unique<gmPickupPlaced>(&object));
    return *placed.back();
  }
  void StartAndResumeAll() {
    manager.SetConfigData(tsPickups::Config());
    manager.Startup();
    manager.Resume();
    for (auto& p : placed) p->Resume();
  }

  tsPickups::SavedGame saved;
  gmPickupManager manager;
  std::vector<std::unique_ptr<dbObject>> objects;
  std::vector<std::unique_ptr<gmPickupPlaced>> placed;
};

TEST_F(PlacedPickups, EachSpawnsItsPickupWhereItStandsButTheLorechipAndAnOwnedGizmite) {
  gmMetaGame::GetProgressData()->UnlockGizmite(gmPickupGizmiteIdentifier(9));
  Place(gmPickupType_HealthLarge, mlVector3D(1.0f, 2.0f, 0.0f));
  Place(gmPickupType_Data, mlVector3D(3.0f, 0.0f, 0.0f));
  Place(9, mlVector3D(5.0f, 0.0f, 0.0f));
  Place(28, mlVector3D(7.0f, 0.0f, 0.0f), "DiskShown");
  EXPECT_EQ(placed[0]->GetPickupType(), gmPickupType_HealthLarge);
  EXPECT_EQ(placed[3]->GetSpawnEventName(), "DiskShown");
  EXPECT_EQ(manager.GetCount(gmPickupType_Data), 1) << "registered when made";
  StartAndResumeAll();
  std::vector<int> types;
  for (const gmPickupBase* p = manager.GetFirstActivePickup(); p != nullptr; p = p->GetNextPickup())
    types.insert(types.begin(), p->GetPickupType());
  EXPECT_EQ(types, (std::vector<int>{gmPickupType_HealthLarge, 28}));
  EXPECT_EQ(manager.GetFreeCount(9), 1) << "the owned disk keeps its pool entry";
  EXPECT_EQ(manager.GetFreeCount(gmPickupType_Data), 1);
  const auto* disk = dynamic_cast<const gmPickupPanel*>(manager.GetFirstActivePickup());
  ASSERT_NE(disk, nullptr);
  EXPECT_TRUE(disk->IsWaitingForSpawnEvent()) << "a disk waits for its event";
  EXPECT_FALSE(disk->IsActivated());
}

TEST_F(PlacedPickups, ADiskBeyondItsPoolIsLeftOutAndEveryResumeSpawnsAgain) {
  for (int i = 0; i < 11; ++i) Place(12, mlVector3D(static_cast<float>(i), 0.0f, 0.0f));
  testing::internal::CaptureStderr();
  StartAndResumeAll();
  const std::string output = testing::internal::GetCapturedStderr();
  EXPECT_EQ(manager.GetActiveCount(), 10) << "the eleventh finds no pool entry";
  const auto count = [&output](const std::string& what) {
    int n = 0;
    for (std::size_t at = output.find(what); at != std::string::npos; at = output.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(": no pool entry left for pickup type 12: it is left out\n"), 1) << output;
  EXPECT_EQ(count(": pickup type 12 at "), 10) << output;
  // A return from the hub: the pickups are suspended and every placed pickup spawns its own again.
  manager.Suspend();
  manager.Resume();
  for (auto& p : placed) p->Resume();
  EXPECT_EQ(manager.GetActiveCount(), 10);
}

}  // namespace gmPickupPlacedTest
