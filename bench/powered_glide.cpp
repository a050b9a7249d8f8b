// The robot's flights, a frame each as the movement state runs it: powered flight (300 sub-steps of the glider
// body) and gliding (6), with the probes' swept spheres through the sample collision world high above it. The
// sample disc's flight tuning. Prints the median and the worst time of each beside the 33.4 ms frame of the
// console, as ratios.
#include "bench/BN_SampleCollisionWorld.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionResult.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/states/GM_MorphonStateMachine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 30.0f;
constexpr double kFrameBudgetMs = 33.4;
constexpr int kFrames = 600;

// The stick a little to the side and pulled back, full thrust held.
class Pad : public gmMorphonInput {
 public:
  Pad() : gmMorphonInput(nullptr) {}
  bool WasPressed(int) const override { return false; }
  bool WasReleased(int) const override { return false; }
  bool IsDown(int command) const override { return command == 57; }
  float GetAxis(int command) const override {
    return command == gmMorphonData::c_commandMoveX ? 0.3f : command == gmMorphonData::c_commandMoveY ? 0.2f : 0.0f;
  }
};

// The robot high over the sample world: the sample disc's flight tuning, the level's swept probes.
class Host : public gmMorphonStateHost {
 public:
  Host() {
    character.m_flightInitialSpeed = 14.0f;
    character.m_flightRollFactor = 300.0f;
    character.m_flightPitchFactor = 160.0f;
    character.m_flightMaxRollFactor = 300.0f;
    character.m_flightMinPitchFactor = 10.0f;
    character.m_flightMaxPitchFactor = 800.0f;
    character.m_flightMass = 100.0f;
    character.m_flightInertia = 100.0f;
    character.m_flightGravity = -18.0f;
    character.m_flightSinStallAngle = 0.25f;
    character.m_flightLiftFactor = 60.0f;
    character.m_flightDragFactor = 50.0f;
    character.m_flightAngularDamping = 3.0f;
    character.m_flightHorizontalStabiliser = 2.0f;
    character.m_flightTailArea = 2.0f;
    character.m_flightExtraDrag = 0.02f;
    character.m_flightPoweredThrust = 14000.0f;
  }
  void SetState(int state) override { machine->SetState(state); }
  int GetCurrentState() const override { return machine->GetCurrentState(); }
  float HeightAboveGround() const override { return 1000.0f; }
  const gmMetaGameHeliantStaticData& Character(const gmMorphonData&) const override { return character; }
  bool SweepLevel(const mlVector3D& start, const mlVector3D& end, float radius, int ignoreMask, mlVector3D& normal,
                  unsigned int& surface) const override {
    const int saved = plCollisionScene::s_geometryIgnoreMask;
    plCollisionScene::s_geometryIgnoreMask = ignoreMask;
    plCollisionResult hit;
    const bool found = plCollisionScene::GetIntersection(hit, start, end, radius, 0x0F000000);
    plCollisionScene::s_geometryIgnoreMask = saved;
    if (found) {
      normal = hit.normal;
      surface = 0;
    }
    return found;
  }
  gmMorphonStateMachine* machine = nullptr;
  gmMetaGameHeliantStaticData character;
};

struct Figures {
  double median = 0.0;
  double worst = 0.0;
};

// Frames of `state` started over the sample world, started again every 60 frames.
Figures Fly(int state) {
  Host host;
  Pad pad;
  gmMorphonData data;
  data.host = &host;
  data.input = &pad;
  gmMorphonStateMachine machine(data);
  host.machine = &machine;
  std::vector<double> frames;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame % 60 == 0 || machine.GetCurrentState() != state) {
      host.SetPlacement(mlVector3D(-5.0f, 0.0f, 200.0f), mlQuaternionIdentity);
      data.SetVelocity(mlVector3DZero);
      machine.SetState(5);
      machine.SetState(state);
      data.glideDeploy = 1.0f;
    }
    const auto start = std::chrono::steady_clock::now();
    data.UpdateInput(0.3f);
    machine.Run(kFrameTime, [] {});
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  machine.SetState(-1);
  std::sort(frames.begin(), frames.end());
  return {frames[frames.size() / 2], frames.back()};
}

}  // namespace

int main() {
  bnStartSampleCollisionScene(ROBOTS_SAMPLE_SCENE);
  const Figures powered = Fly(19);
  const Figures glide = Fly(17);
  std::printf("%-44s %10s %10s %10s %10s\n", "the robot's flights", "ms", "budget ms", "ratio", "worst");
  std::printf("%-44s %10.4f %10.1f %9.4fx %9.4fx\n", "powered flight, 300 sub-steps (median of 600)",
              powered.median, kFrameBudgetMs, powered.median / kFrameBudgetMs, powered.worst / kFrameBudgetMs);
  std::printf("%-44s %10.4f %10.1f %9.4fx %9.4fx\n", "gliding, 6 sub-steps (median of 600)", glide.median,
              kFrameBudgetMs, glide.median / kFrameBudgetMs, glide.worst / kFrameBudgetMs);
  plCollisionScene::Shutdown();
  return 0;
}
