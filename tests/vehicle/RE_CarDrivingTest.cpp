// The disc's "valcor" driven on a long flat world and on the sample level: the automatic gearbox, the
// brakes, reverse and neutral, the speed limit and the ramp.
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_StripScene.h"
#include "tests/vehicle/RE_VehicleFixture.h"

#include <cstdio>
#include <vector>

namespace {

// Strips of flat ground 200 m long and 40 m wide from x = -100 up to x = 3900.
std::vector<ts::StripData> LongFlatWorld() {
  std::vector<ts::StripData> strips;
  for (float x = -100.0f; x < 3900.0f; x += 200.0f) strips.push_back(ts::FlatStrip(x, -20.0f, x + 200.0f, 20.0f, 0.0f, "Ground"));
  return strips;
}

class CarDriving : public ts::CarPhysicsFixture {
 protected:
  void SetUp() override {
    CarPhysicsFixture::SetUp();
    static const reGameServices services{nullptr, &ts::SceneHeight};
    reSetGameServices(&services);
    workshop->automaticGearbox = true;
  }
  void Place(float x, float y, float heading) {
    physics->Reset();
    physics->TeleportCar(mlVector3D(x, y, 1.0f), mlQuaternion(mlVectorZ, heading));
    physics->PutOnGround();
    physics->PostCollisionUpdate();
  }
  float Speed() const { return physics->localVelocity.x; }
  ts::CollisionSceneRun scene;
};

TEST_F(CarDriving, Probe) {
  ASSERT_NE(ts::LoadStripScene(LongFlatWorld(), {"Ground"}), nullptr);
  Place(0.0f, 0.0f, 0.0f);
  for (int frame = 0; frame < 300; ++frame) Frame();
  std::printf("rest z %.5f after put %.5f\n", physics->Body().GetPosition().z, 0.0f);
  physics->TeleportCar(mlVector3D(10.0f, 0.0f, 1.0f), mlQuaternion(mlVectorZ, 0.0f));
  physics->PutOnGround();
  std::printf("put z %.5f\n", physics->Body().GetPosition().z);
  int lastGear = 0;
  std::printf("gm %f track %f surface %d normal %f cos %f mult %f\n", workshop->GetGripMultiplier(0.0f),
              track->SurfaceTypeGrip(physics->Wheel(2).surfaceType), physics->Wheel(2).surfaceType,
              physics->Wheel(2).groundNormal.z, car.cosSteepestGrippingSlope, workshop->gripMultiplier.value);
  for (int frame = 0; frame < 60 * 40; ++frame) {
    physics->SetAccelPosition(1.0f);
    physics->SetBrakePosition(0.0f);
    Frame();
    if (physics->GetGear() != lastGear || frame % 60 == 0) {
      std::printf("t %.2f gear %d speed %.2f n %.3f clutch %d x %.1f z %.3f\n", frame / 60.0f, physics->GetGear(),
                  Speed(), physics->engine.normalisedSpeed, physics->engine.clutchState,
                  physics->Body().GetPosition().x, physics->Body().GetPosition().z);
      lastGear = physics->GetGear();
      const reCarWheelState& w = physics->Wheel(2);
      std::printf("  on %d w %.2f fx %.1f slip %.3f load %.1f grip %.3f drive %.1f brake %.1f et %.1f ratio %.2f\n",
                  physics->wheelsOnGround, w.angularVelocity, w.longitudinalForce, w.slipRatio, w.load, w.grip,
                  w.driveTorque, w.brakeTorque, physics->engine.engineTorque, physics->engine.totalRatio);
    }
  }
}

}  // namespace
