// The vehicle tests' common ground: the sample disc's workshop, track and handling files loaded, and a car
// physics bound to "valcor" with a full tank; the ground height service over the running collision scene.
#pragma once
#include "collision/PL_CollisionScene.h"
#include "collision/PL_HeightMapResult.h"
#include "tests/support/TS_VehicleFiles.h"
#include "vehicle/RE_CarPhysics.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"
#include "vehicle/RE_CarPhysicsWorkshopData.h"
#include "vehicle/RE_CarStaticData.h"
#include "vehicle/RE_CarStaticPhysicsDatabase.h"
#include "vehicle/RE_GameServices.h"
#include "vehicle/RE_TrackPhysicsData.h"
#include "vehicle/RE_VersionManager.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>

namespace ts {

inline bool SceneHeight(reGroundHeightResult& result, const mlVector3D& point, const mlVector3D&) {
  plHeightMapResult height;
  if (!plCollisionScene::GetHeightMapData(height, point, nullptr)) return false;
  result.height = height.height;
  result.normal = height.normal;
  return true;
}

// The levels the player creature gives its car's workshop: engine torque, brakes, grip, wings and a full
// tank, default handling 2, no fuel consumption.
inline void TuneAsThePlayer(reCarPhysicsWorkshop& workshop) {
  workshop.engineTorqueMultiplier.SetLevel(0.65f);
  workshop.brakeDeaccelMultiplier.SetLevel(0.65f);
  workshop.gripMultiplier.SetLevel(0.5f);
  workshop.wingLiftDragRatioMultiplier.SetLevel(0.6f);
  workshop.fuel.level = 1.0f;
  workshop.SetToDefaultCarHandling(2);
  workshop.fuelConsumption = 0;
}

class CarPhysicsFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    tsTempDataRoot root;
    for (const char* name : {"workshopData.txt", "trackPhysicsData.txt", "valcor.txt"}) {
      root.Write(std::string("physics/") + name, SamplePhysicsFile(name));
    }
    limits = std::make_unique<reCarPhysicsWorkshopData>();
    limits->Load("workshopData.txt");
    track = std::make_unique<reTrackPhysicsData>();
    track->Load("trackPhysicsData.txt");
    database.SetLoadingMode(reCarStaticPhysicsDatabase::Mode_Direct);
    const std::list<reCarPhysicsInfo> infos{{"valcor", "physics\\"}};
    database.LoadAllCarStaticData(&infos);
    ASSERT_TRUE(car.Load("valcor", "valcor", "physics\\", true, true));
    workshop = std::make_unique<reCarPhysicsWorkshop>();
    TuneAsThePlayer(*workshop);
    physics = std::make_unique<reCarPhysics>();
    physics->Initialise(&car, workshop.get());
  }
  void TearDown() override { reSetGameServices(nullptr); }

  // One game frame: the step, then the probe the collision pass is followed by.
  void Frame() {
    physics->Update(kStep);
    physics->PostCollisionUpdate();
  }

  reVersionManager versions;
  std::unique_ptr<reCarPhysicsWorkshopData> limits;
  std::unique_ptr<reTrackPhysicsData> track;
  reCarStaticPhysicsDatabase database;
  reCarStaticData car;
  std::unique_ptr<reCarPhysicsWorkshop> workshop;
  std::unique_ptr<reCarPhysics> physics;
};

}  // namespace ts
