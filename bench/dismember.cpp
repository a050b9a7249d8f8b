// Five grunts blown apart in one frame: each dismemberment controller (the grunt's six limbs from its node
// name list, a group of 64 fragments) is started, and that frame's update (the blast on every limb, the
// fragments' launch) and apply (the limbs' bodies back into the skeleton) are timed; then the frames of flight
// that follow. Median and worst beside the console's frame of 33.4 ms.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "bench/BN_FrameTimes.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/weapons/dismember/GM_AnimationControllerDismember.h"
#include "game/weapons/dismember/GM_AnimationControllerDismember_Testing.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember_Template.h"
#include "game/weapons/dismember/GM_DamageGibPoolInfo.h"
#include "game/weapons/dismember/GM_DismemberPhysicsPool.h"
#include "game/weapons/dismember/UT_NodeNameList.h"
#include "graphics/scene/GX_System.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kConsoleFrameMs = 33.4;
constexpr int kGrunts = 5;
constexpr int kFrames = 200;

// The sample grunt's joints (data/Anim/Grunt.figure) and its list on the disc.
struct Joint {
  const char* name;
  // Index of the parent in this same table, or -1 for the root; a parent has to stand before its
  // children, because main looks it up among the nodes made so far.
  int parent;
  float x, y, z;
};
constexpr Joint c_joints[] = {{"Hips", -1, 0, 0, 1.0f},        {"Spine", 0, 0, 0, 0.3f},
                              {"Head", 1, 0, 0, 0.4f},         {"LeftUpperArm", 1, 0, 0.25f, 0.25f},
                              {"LeftForearm", 3, 0, 0, -0.3f}, {"RightUpperArm", 1, 0, -0.25f, 0.25f},
                              {"RightForearm", 5, 0, 0, -0.3f}, {"LeftThigh", 0, 0, 0.12f, -0.1f},
                              {"LeftShin", 7, 0, 0, -0.4f},    {"RightThigh", 0, 0, -0.12f, -0.1f},
                              {"RightShin", 9, 0, 0, -0.4f}};
// Eighteen names in six groups of three, matching the six limbs, so losing an entry would shift
// the groups after it.
const char* const c_list[] = {"Head",      "head",     "Nothing",   "LeftUpperArm", "leftArm",  "LeftForearm",
                              "RightUpperArm", "rightArm", "RightForearm", "LeftThigh", "leftLeg", "LeftShin",
                              "RightThigh", "rightLeg", "RightShin", "Hips",      "body",     "BoundingVolume"};

// Owns the model while DamageModel hands out a raw pointer to it, so it is released only after the
// actors are gone.
std::unique_ptr<gxSceneNode> g_damage;

// Six small fragment meshes, as the disc's damage model holds.
gxSceneNode* DamageModel() {
  g_damage = std::make_unique<gxSceneNode>();
  for (int i = 0; i < 6; ++i) {
    auto* mesh = new gxSceneNode;
    mesh->SetFlags(mesh->GetFlags() | gxSceneNode::kNodeMeshSurface);
    mesh->SetParent(g_damage.get(), gxSceneNode::kLastChild);
  }
  return g_damage.get();
}

}  // namespace

int main() {
  gxSystem::StartupInternal();
  anAnimationManager::Startup(500, 50, 50);
  gmCollisionManager::Startup();
  gmDismemberPhysicsPool::Startup();
  // Installed before the first controller exists, so the generated model is in place whenever it
  // is asked for.
  gmAnimationControllerDismember_Testing::SetDamageModelLoader(DamageModel);
  {
    // The prototype, source and actors live in this inner block, so they are destroyed before the
    // systems below shut down.
    auto prototype = std::make_unique<anAnimationPrototype>();
    prototype->SetName("AnimProto_Grunt");
    std::vector<gxSceneNode*> nodes;
    for (const Joint& joint : c_joints) {
      auto* node = new gxSceneNode;
      node->SetName(joint.name);
      node->SetPosition(mlVector3D(joint.x, joint.y, joint.z));
      // The root hangs from the prototype and the others from a node already made: LeftForearm,
      // with parent 3, goes under LeftUpperArm.
      node->SetParent(joint.parent < 0 ? prototype.get() : nodes[static_cast<std::size_t>(joint.parent)],
                      gxSceneNode::kLastChild);
      nodes.push_back(node);
    }
    prototype->RebuildNeutralData(false);
    utNodeNameList names;
    for (const char* name : c_list) names.push_back(name);
    // Declared before the actors, and so destroyed after them, since their controllers are
    // registered from it.
    gmAnimationSourceDismember source(new gmAnimationSourceDismember_Template(prototype.get(), names), nullptr, nullptr);
    std::vector<std::unique_ptr<anAnimationActor>> actors;
    std::vector<gmAnimationControllerDismember*> controllers;
    for (int i = 0; i < kGrunts; ++i) {
      actors.push_back(std::make_unique<anAnimationActor>(prototype.get(), false));
      actors.back()->SetPosition(mlVector3D(3.0f * static_cast<float>(i), 0.0f, 0.0f));
      // The cast is unchecked and relies on this source making dismemberment controllers. The
      // vector holds plain pointers, which must not be used once the actors are cleared.
      controllers.push_back(static_cast<gmAnimationControllerDismember*>(actors.back()->RegisterAnimation(&source)));
    }
    const float dt = 1.0f / 30.0f;
    // The burst frame: started, blasted and applied; stopped again untimed before the next.
    std::vector<double> burst;
    for (int n = 0; n < kFrames; ++n) {
      // One frame is asked for per call, so that stopping the controllers can happen off the clock
      // between bursts; one[0] is then the sole time.
      const std::vector<double> one = bnSortedFrameTimes(
          [&] {
            for (gmAnimationControllerDismember* controller : controllers) {
              // Each burst is a fresh start: Update sets off the blast and Apply writes its result
              // to the skeleton, so the calls keep this order.
              controller->Initialise();
              controller->SetPlaying(true);
              controller->Update(dt);
              controller->Apply();
            }
          },
          0, 1);
      burst.push_back(one[0]);
      for (gmAnimationControllerDismember* controller : controllers) controller->SetPlaying(false);
    }
    // The burst times were gathered one by one and need sorting before the median is read by
    // index; the flight times below come from one helper call and are used as returned.
    std::sort(burst.begin(), burst.end());
    // The frames of flight after one burst.
    for (gmAnimationControllerDismember* controller : controllers) {
      // This burst is untimed, so the flight figures hold only the frames after it: 200 steps of
      // 1/30 s, about 6.7 s of flight.
      controller->Initialise();
      controller->SetPlaying(true);
      controller->Update(dt);
    }
    const std::vector<double> flight = bnSortedFrameTimes(
        [&] {
          for (gmAnimationControllerDismember* controller : controllers) {
            controller->Update(dt);
            controller->Apply();
          }
        },
        0, kFrames);
    int limbs = 0;
    std::size_t fragments = 0;
    for (gmAnimationControllerDismember* controller : controllers) {
      limbs += controller->GetLimbCount();
      if (controller->GetGibGroup() != nullptr) fragments += controller->GetGibGroup()->fragments.size();
    }
    std::printf("%d controllers bursting in one frame: %d limbs, %zu fragments\n", kGrunts, limbs, fragments);
    // With 200 samples the median is burst[100]; a median of 1.67 ms would print as 5.00% of the
    // console's frame.
    std::printf("burst frame (start, update, apply): median %.3f ms, worst %.3f ms; the console's frame: %.1f ms "
                "(median %.2f%% of it)\n",
                burst[burst.size() / 2], burst.back(), kConsoleFrameMs, 100.0 * burst[burst.size() / 2] / kConsoleFrameMs);
    std::printf("flight frame (update, apply): median %.3f ms, worst %.3f ms (median %.2f%% of the frame)\n",
                flight[flight.size() / 2], flight.back(), 100.0 * flight[flight.size() / 2] / kConsoleFrameMs);
    actors.clear();
  }
  // The loader is unset before its model is freed, so no later request can reach DamageModel
  // during the shutdown.
  gmAnimationControllerDismember_Testing::SetDamageModelLoader(nullptr);
  g_damage.reset();
  gmPhysicsPoolManager<gmDismemberDummy>::Shutdown();
  gmCollisionManager::Shutdown();
  anAnimationManager::Shutdown();
  gxSystem::Shutdown();
  return 0;
}
