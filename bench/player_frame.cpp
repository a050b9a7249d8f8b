// The player robot's frame as its actor runs it, over the sample world: on foot (the walk with the five
// motion shaders, the movement data's probe of the collision scene) and in vehicle form (the car state
// feeding and following the disc's car, with the car's own step and collision pass). The robot's figure is
// left out (no model: the shaders' node work is not measured, only their logic). Prints the median and the
// worst time of each beside the 33.4 ms frame of the console, as ratios.
#include "bench/BN_CarFrames.h"
#include "bench/BN_SampleCollisionWorld.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_HeightMapResult.h"
#include "files/PK_Directory.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/GM_MorphonSceneGroundTest.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/states/GM_MorphonStateMachine.h"
#include "platform/host/HOST_Options.h"
#include "sound/game/GM_EngineSoundDatabase.h"
#include "vehicle/RE_Car.h"
#include "vehicle/RE_CarPhysics.h"
#include "vehicle/RE_CarPhysicsManager.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"
#include "vehicle/RE_GameServices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 30.0f;
constexpr double kFrameBudgetMs = 33.4;
constexpr int kFrames = 900;

// The stick held and R1 held, as the robot's input.
class Pad : public gmMorphonInput {
 public:
  Pad() : gmMorphonInput(nullptr) {}
  bool WasPressed(int) const override { return false; }
  bool WasReleased(int) const override { return false; }
  bool IsDown(int command) const override { return command == 48; }
  float GetAxis(int command) const override { return axes.count(command) != 0 ? axes.at(command) : 0.0f; }
  std::map<int, float> axes;
};

// The robot on the collision scene: its state machine, its height over the probe's ground, the car.
class Host : public gmMorphonStateHost {
 public:
  void SetState(int state) override { machine->SetState(state); }
  int GetCurrentState() const override { return machine->GetCurrentState(); }
  void StopAllMotionShaders() override { machine->StopAllMotionShaders(); }
  float HeightAboveGround() const override { return data->groundResult.height; }
  void SetPlayerHeight(bool, bool) override {
    SetPlacement(GetPosition() - data->upVector * data->groundResult.height, GetOrientation());
  }
  reCar* GetCar() const override { return car; }
  gmMorphonStateMachine* machine = nullptr;
  gmMorphonData* data = nullptr;
  reCar* car = nullptr;
};

}  // namespace

int main() {
  bnStartCarWorld(ROBOTS_DATA_DIR, ROBOTS_SAMPLE_SCENE);
  reCarPhysicsManager manager;
  manager.Startup(1, true);
  reCar* car = manager.CreateCar();
  reCarPhysicsWorkshop* workshop = manager.GetPlayerWorkshop(0);
  workshop->fuel.level = 1.0f;
  workshop->SetToDefaultCarHandling(2);
  car->Initialise("valcor", "", "", reCar::DM_DRIVE, reCar::PM_PLAYER, nullptr, true, workshop, 1);
  car->SetDriveMode(reCar::DM_DISABLED);

  bnFrameFigures foot;
  bnFrameFigures vehicle;
  {
    Host host;
    Pad pad;
    gmMorphonData data;
    data.host = &host;
    data.input = &pad;
    data.groundTest = &gmMorphonSceneGroundTest::Test;
    data.vehicleWheelCount = 6;
    gmMorphonStateMachine machine(data);
    host.machine = &machine;
    host.data = &data;
    host.car = car;
    const auto place = [&] {
      host.SetPlacement(mlVector3D(-5.0f, -5.0f, 0.0f), mlQuaternionIdentity);
      data.BuildGroundHeightData(kFrameTime, host.GetPosition(), false);
      machine.SetState(0);
    };
    // On foot: the stick most of the way forward, a walk across the ground, put back every 60 frames.
    pad.axes[gmMorphonData::c_commandMoveY] = -0.6f;
    std::vector<double> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
      if (frame % 60 == 0) place();
      const auto start = std::chrono::steady_clock::now();
      data.UpdateInput(0.3f);
      machine.Run(kFrameTime, [] {});
      frames.push_back(bnMs(start));
    }
    foot = bnSummarise(frames);
    // In vehicle form: R1 held, the car's own step and collision pass in the frame, put back every 60 frames.
    pad.axes.clear();
    frames.clear();
    for (int frame = 0; frame < kFrames; ++frame) {
      if (frame % 60 == 0) {
        place();
        machine.SetState(8);
      }
      const auto start = std::chrono::steady_clock::now();
      data.UpdateInput(0.3f);
      machine.Run(kFrameTime, [] {});
      manager.Update(kFrameTime);
      plCollisionManager::Tick(kFrameTime);
      manager.PostCollisionUpdate();
      frames.push_back(bnMs(start));
    }
    vehicle = bnSummarise(frames);
    machine.SetState(-1);
  }
  std::printf("%-44s %10s %10s %10s %10s\n", "the player robot on the sample world", "ms", "budget ms", "ratio",
              "worst");
  std::printf("%-44s %10.4f %10.1f %9.4fx %9.4fx\n", "on foot: state and shaders (median of 900)", foot.median,
              kFrameBudgetMs, foot.median / kFrameBudgetMs, foot.worst / kFrameBudgetMs);
  std::printf("%-44s %10.4f %10.1f %9.4fx %9.4fx\n", "vehicle form with the car step (median of 900)",
              vehicle.median, kFrameBudgetMs, vehicle.median / kFrameBudgetMs, vehicle.worst / kFrameBudgetMs);

  manager.Shutdown();
  gmEngineSoundDatabase::Shutdown();
  plCollisionManager::Shutdown();
  plCollisionScene::Shutdown();
  reSetGameServices(nullptr);
  return 0;
}
