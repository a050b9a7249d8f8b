// The player's car on the sample disc's collision world: one driving frame (the car physics manager's
// Update, the collision pass, PostCollisionUpdate) at 30 frames a second, and the 24 settling steps of
// putting the car on the ground. Prints the median and the worst time of each beside the 33.4 ms frame
// budget, as ratios.
#include "bench/BN_CarFrames.h"
#include "bench/BN_SampleCollisionWorld.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_HeightMapResult.h"
#include "files/PK_Directory.h"
#include "platform/host/HOST_Options.h"
#include "sound/game/GM_EngineSoundDatabase.h"
#include "vehicle/RE_Car.h"
#include "vehicle/RE_CarPhysics.h"
#include "vehicle/RE_CarPhysicsInput.h"
#include "vehicle/RE_CarPhysicsManager.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"
#include "vehicle/RE_GameServices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 30.0f;
constexpr double kFrameBudgetMs = 33.4;
constexpr int kFrames = 900;
constexpr int kSettlings = 200;

}  // namespace

int main() {
  bnStartCarWorld(ROBOTS_DATA_DIR, ROBOTS_SAMPLE_SCENE);

  reCarPhysicsManager manager;
  manager.Startup(1, true);
  reCar* car = manager.CreateCar();
  reCarPhysicsWorkshop* workshop = manager.GetPlayerWorkshop(0);
  workshop->engineTorqueMultiplier.SetLevel(0.65f);
  workshop->brakeDeaccelMultiplier.SetLevel(0.65f);
  workshop->gripMultiplier.SetLevel(0.5f);
  workshop->wingLiftDragRatioMultiplier.SetLevel(0.6f);
  workshop->fuel.level = 1.0f;
  workshop->SetToDefaultCarHandling(2);
  car->Initialise("valcor", "", "", reCar::DM_DRIVE, reCar::PM_PLAYER, nullptr, true, workshop, 1);
  // From a corner of the ground towards its middle, along the diagonal between the boxes.
  const auto place = [&] {
    car->TeleportCar(mlVector3D(-6.0f, -6.0f, 1.0f), mlQuaternion(mlVectorZ, 0.7853982f), true);
  };
  place();

  // Pulling away and driving a gentle curve, put back every 40 frames, before it leaves the ground.
  std::vector<double> frames;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame % 40 == 0) place();
    reCarPhysicsInput& input = *car->GetInput();
    input.AccelerateDigital(true, kFrameTime);
    input.SteerAnalogMixed(0.2f, kFrameTime);
    const auto start = std::chrono::steady_clock::now();
    manager.Update(kFrameTime);
    plCollisionManager::Tick(kFrameTime);
    manager.PostCollisionUpdate();
    frames.push_back(bnMs(start));
  }
  std::vector<double> settlings;
  for (int i = 0; i < kSettlings; ++i) {
    car->GetPhysics()->TeleportCar(mlVector3D(-4.0f - 0.01f * static_cast<float>(i % 50), -5.0f, 1.0f),
                                   mlQuaternionIdentity);
    const auto start = std::chrono::steady_clock::now();
    car->GetPhysics()->PutOnGround();
    settlings.push_back(bnMs(start));
  }
  const bnFrameFigures frame = bnSummarise(frames);
  const bnFrameFigures settle = bnSummarise(settlings);
  std::printf("%-44s %10s %10s %10s %10s\n", "the player's car on the sample world", "ms", "budget ms", "ratio",
              "worst");
  std::printf("%-44s %10.4f %10.1f %9.4fx %9.4fx\n", "one driving frame (median of 900)", frame.median,
              kFrameBudgetMs, frame.median / kFrameBudgetMs, frame.worst / kFrameBudgetMs);
  std::printf("%-44s %10.4f %10.1f %9.4fx %9.4fx\n", "PutOnGround, 24 settling steps (median of 200)",
              settle.median, kFrameBudgetMs, settle.median / kFrameBudgetMs, settle.worst / kFrameBudgetMs);

  manager.Shutdown();
  gmEngineSoundDatabase::Shutdown();
  plCollisionManager::Shutdown();
  plCollisionScene::Shutdown();
  reSetGameServices(nullptr);
  return 0;
}
