// The village's aim-prediction exclusion zones as the level reads them: the database the zones' manager names,
// opened with the village's directory pushed over the creature dictionary the level has loaded, holds one box
// turned with the rickety bridge that holds its whole deck (its ends as the bridge's model places them, sagging
// or walked on) and leaves the lift's platform, the ground under the deck and the banks beside it out.
#include "files/PK_Directory.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "game/actors/GM_AimPredictionExclusionZoneManager.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/flow/UT_Gather.h"
#include "game/world/GM_TriggerObjectDatabase.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace gmLevelExclusionZoneDataTest {

constexpr const char* c_village = "Levels/Village/";

// A zone's record: its id, type and shape (1 << "ProximityType").
struct ZoneRecord {
  unsigned id = 0;
  std::string typeName;
  int shape = 0;
};

// The village's zones as the level reads them: the records, and the volumes the trigger database holds.
struct VillageZones {
  std::vector<ZoneRecord> records;
  gmTriggerObjectDatabase volumes;
  bool loaded = false;

  VillageZones() {
    tsTempDataRoot root;
    root.Write("creature.tmd", ts::SampleDataFile("creature.tmd"));
    const std::string file = std::string(c_village) + gmAimPredictionExclusionZoneManager::c_databaseName + ".tdb";
    root.Write(file, ts::SampleDataFile(file));
    dbDictionaryManager::Startup(true);
    // The level has loaded the creature dictionary before its creatures ask for the zones.
    EXPECT_NE(dbDictionaryManager::LoadDictionary("creature.tmd"), nullptr);
    {
      dbDatabase database;
      pkDirectory::Instance().Push(c_village);
      EXPECT_TRUE(dbUtil::LoadDatabase(&database, gmAimPredictionExclusionZoneManager::c_databaseName, false, false))
          << file;
      pkDirectory::Instance().Pop();
      for (const dbObject* object = database.GetFirstObjectNI(); object != nullptr;
           object = database.GetNextObjectNI(object))
        records.push_back({object->GetId(), object->GetTypeName().c_str(),
                           1 << utGatherEnum(*object, "ProximityType", 1)});
    }
    loaded = volumes.Load(gmAimPredictionExclusionZoneManager::c_databaseName, c_village);
    dbDictionaryManager::Shutdown();
  }

  bool Contains(const mlVector3D& p) const { return volumes.Contains(p, nullptr); }
};

// Where the bridge's model puts one of its ends ("SceneNode NAME Bridge x y z ...").
mlVector3D BridgeEnd(const std::string& name) {
  std::istringstream lines(ts::SampleDataFile(std::string(c_village) + "Incidentals/Bridge.scenepart"));
  for (std::string line; std::getline(lines, line);) {
    char node[32] = {}, parent[32] = {};
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (std::sscanf(line.c_str(), "SceneNode %31s %31s %f %f %f", node, parent, &x, &y, &z) == 5 && name == node)
      return mlVector3D(x, y, z);
  }
  ADD_FAILURE() << "the bridge's model has no node " << name;
  return mlVector3DZero;
}

TEST(LevelExclusionZoneData, TheVillageHoldsOneBoxTurnedWithTheBridgeAroundItsWholeDeckAndNothingBeside) {
  const VillageZones zones;
  ASSERT_TRUE(zones.loaded);
  ASSERT_EQ(zones.records.size(), 1u);
  ASSERT_EQ(zones.volumes.GetCount(), 1);
  const ZoneRecord& box = zones.records[0];
  EXPECT_EQ(box.typeName, "TriggerObject");
  EXPECT_GE(box.id, 3120u);
  EXPECT_LE(box.id, 3129u);
  EXPECT_EQ(box.shape, 4) << "an oriented box";
  EXPECT_EQ(zones.volumes.GetObject(0).GetProximityType(), gmTriggerObject::ProximityType_OrientedBox);

  const mlVector3D west = BridgeEnd("end_1");
  const mlVector3D east = BridgeEnd("end_2");
  const mlVector3D along = (east - west) * (1.0f / (east - west).Magnitude());
  const mlVector3D across(-along.y, along.x, 0.0f);
  // The deck from end to end, at rest, sagging under the robot (some 1.9) and with the robot's head over it.
  for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
    const mlVector3D on = west + (east - west) * t;
    for (const float dz : {0.0f, -1.6f, 3.0f}) {
      for (const float side : {-4.0f, 0.0f, 4.0f}) {
        const mlVector3D p = on + across * side + mlVector3D(0.0f, 0.0f, dz);
        EXPECT_TRUE(zones.Contains(p)) << "t " << t << ", dz " << dz << ", side " << side;
      }
    }
  }
  // Left out: the lift's platform west of the bridge (raised to the deck), the ground under the deck's middle,
  // the banks 8 to either side of it, and the ways on beyond either end.
  const mlVector3D middle = (west + east) * 0.5f;
  const struct {
    const char* what;
    mlVector3D at;
  } outside[] = {
      {"the lift's raised platform", mlVector3D(74.5f, -2.5f, 5.2f)},
      {"the ground under the middle", mlVector3D(middle.x, middle.y, 0.5f)},
      {"beside the middle, north", middle + across * 8.0f},
      {"beside the middle, south", middle - across * 8.0f},
      {"beyond the west end", west - along * 3.0f},
      {"beyond the east end", east + along * 3.0f},
  };
  for (const auto& o : outside) EXPECT_FALSE(zones.Contains(o.at)) << o.what;
}

}  // namespace gmLevelExclusionZoneDataTest
