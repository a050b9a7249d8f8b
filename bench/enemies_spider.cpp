// 16 spider tanks standing and walking their clips on a slope rising 1 in 4, each alert with an enemy in sight:
// every frame each tank's Update probes the ground under its four feet, follows the contacts in height and tilt,
// solves its four legs' chains onto the slope and turns its turret. Host microseconds per frame of the 16
// updates, median and worst over 600 frames, beside the console's frame of 33.4 ms as a ratio. The model is the
// tests' tank made in code and its clips move no node: the figure is the legs' and the turret's work, not the
// clips' sampling.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "bench/BN_AnimationLibrary.h"
#include "bench/BN_EventSystemMain.h"
#include "collision/PL_CollisionScene.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "tests/support/TS_SpiderTankModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kTanks = 16;
constexpr int kFrames = 600;
constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr double kConsoleFrameMicros = 33400.0;

class Mind : public gmCreatureAI {
 public:
  Mind() : gmCreatureAI(nullptr, 0x2000, "gmActorSpiderTank") {}
  ~Mind() override {
    if (m_body != nullptr) m_body->Uninitialise();
    SetActor(nullptr);
  }
  void Wear(gmActorSpiderTank& body, const mlVector3D& at) {
    m_body = &body;
    body.Initialise(at, mlQuaternionIdentity, this);
    SetActor(&body);
  }

 private:
  gmActorSpiderTank* m_body = nullptr;
};

void BM_SpiderTanksOnASlope(benchmark::State& state) {
  bnAnimationLibrary library;
  plCollisionScene::Startup();
  tsSpiderTank::HeightFieldDatabase ground([](float, float y, float& h) {
    h = 0.25f * y;
    return true;
  });
  plCollisionScene::RegisterDatabase(&ground);
  auto archive = std::make_unique<gmModelArchive>();
  auto scene = std::make_unique<gxSceneNode>();
  auto* set = new anAnimationSourceSet;
  set->SetParent(scene.get(), gxSceneNode::kLastChild);
  tsSpiderTank::AddTankClips(*set);
  auto prototype = tsSpiderTank::MakeTankPrototype();
  gmActorSpiderTank::StaticStartup();
  auto world = std::make_unique<gxSceneNode>();
  std::vector<std::unique_ptr<gmActorSpiderTank>> tanks;
  std::vector<std::unique_ptr<Mind>> minds;
  for (int i = 0; i < kTanks; ++i) {
    tanks.push_back(std::make_unique<gmActorSpiderTank>());
    gmActorSpiderTank& tank = *tanks.back();
    tank.Startup();
    tank.GetAnimationActor()->SetParent(world.get(), gxSceneNode::kLastChild);
    minds.push_back(std::make_unique<Mind>());
    // On the slope: the feet at the ground.
    const float y = 30.0f * static_cast<float>(i / 4);
    const mlVector3D at(30.0f * static_cast<float>(i % 4), y, 0.25f * y);
    minds.back()->Wear(tank, at);
  }
  // Each tank's enemy is the next tank; half of them walk their clip, all are alert.
  for (int i = 0; i < kTanks; ++i) {
    gmActorSpiderTank& tank = *tanks[static_cast<std::size_t>(i)];
    gmKnowledgeModel& knows = *minds[static_cast<std::size_t>(i)]->GetKnowledgeModel();
    knows.m_enemyInterest = minds[static_cast<std::size_t>((i + 1) % kTanks)].get();
    knows.SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, true);
    knows.m_distanceToEnemy = 40.0f;
    knows.m_distanceToEnemySq = 1600.0f;
    tank.SetAlert(true);
    if (i % 2 == 0) tank.StartAnim(gmActorSpiderTank::Anim_Walk, 1.0f, false);
  }
  std::vector<double> frames;
  for (auto _ : state) {
    frames.clear();
    for (int frame = 0; frame < kFrames; ++frame) {
      for (auto& tank : tanks) tank->GetAnimationActor()->UpdateAnimation(kFrameSeconds);
      const auto start = std::chrono::steady_clock::now();
      for (auto& tank : tanks) tank->Update(kFrameSeconds);
      frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const double worst = sorted.back();
  int planted = 0;
  for (auto& tank : tanks)
    for (int leg = 0; leg < gmActorSpiderTank::c_legCount; ++leg) planted += tank->GetLegSolveFlag(leg) ? 1 : 0;
  std::printf("%d spider tanks on a 1 in 4 slope (%d of %d legs solved in the last frame, %d probes): %.1f us a frame "
              "(median), %.1f us (worst); %.5f and %.5f of the console's 33.4 ms frame\n",
              kTanks, planted, kTanks * gmActorSpiderTank::c_legCount, ground.probes, median, worst,
              median / kConsoleFrameMicros, worst / kConsoleFrameMicros);
  state.counters["median_us"] = median;
  state.counters["worst_us"] = worst;
  minds.clear();
  tanks.clear();
  world.reset();
  gmActorSpiderTank::StaticShutdown();
  prototype.reset();
  scene.reset();
  archive.reset();
  plCollisionScene::DeregisterDatabase(&ground);
  plCollisionScene::Shutdown();
}
BENCHMARK(BM_SpiderTanksOnASlope)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BN_EVENT_SYSTEM_MAIN()
