// Culling a flock of 200 figures of 30 joints, each joint a drawn node: instanced actors, which queue the
// prototype's nodes with matrices built from their records, against copied-mode actors in the same poses,
// whose copies are culled as ordinary trees. The summary prints the median time per frame of each beside the
// 33.4 ms frame budget, and the instanced/copied ratio.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationPrototype.h"
#include "bench/BN_AnimationLibrary.h"
#include "bench/BN_CullComparison.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_DisplayListPerNode.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFigures = 200;
constexpr int kJoints = 30;

// Joint i hangs below joint (i - 1) / 2: a tree five levels deep, every joint drawn with a small sphere.
anAnimationPrototype* MakeFigure() {
  auto* prototype = new anAnimationPrototype;
  prototype->SetName("AnimProto_Flock");
  std::vector<gxSceneNode*> joints;
  for (int i = 0; i < kJoints; ++i) {
    auto* node = new gxSceneNode;
    node->SetName(("Joint" + std::to_string(i)).c_str());
    node->SetFlags(node->GetFlags() | gxSceneNode::kNodeRenderable);
    node->SetPosition(mlVector3D(0.0f, 0.0f, 0.3f));
    node->SetBoundingVolume(gxBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 0.2f));
    node->SetParent(i == 0 ? prototype : joints[static_cast<std::size_t>((i - 1) / 2)], gxSceneNode::kLastChild);
    joints.push_back(node);
  }
  prototype->RebuildNeutralData(false);
  prototype->SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0.0f, 0.0f, 1.0f), 2.0f));
  return prototype;
}

// One mode's flock under one root, spread over a 20 x 10 grid ahead of the camera (which looks along +z);
// figure f's joints are turned by an angle of its own, the same in both modes.
struct Flock {
  explicit Flock(bool instanced) : viewport(gxDeviceRect(0, 0, 640, 448)), list(kFigures * (kJoints + 1) + 1) {
    prototype.reset(MakeFigure());
    root = std::make_unique<gxSceneNode>();
    for (int f = 0; f < kFigures; ++f) {
      auto* actor = new anAnimationActor(prototype.get(), instanced);
      actor->SetPosition(2.0f * (f % 20) - 19.0f, 2.0f * (f / 20) - 9.0f, 40.0f);
      actor->SetParent(root.get(), gxSceneNode::kLastChild);
      for (int j = 0; j < kJoints; ++j) {
        mlTransform& pose = actor->GetNodeData(j)->transform;
        const float half = 0.005f * static_cast<float>(f + j);
        pose.SetRotation(mlQuaternion(std::cos(half), std::sin(half), 0.0f, 0.0f));
      }
    }
  }
  ~Flock() { root.reset(); }

  void Cull() {
    gxDisplayList* lists[] = {&list};
    list.Clear();
    gxSceneTraversalInfo walk(lists, 1, viewport, 0u, 0u, camera);
    *walk.PushMatrix() = mlMatrix3x4Identity;
    gxSceneTraversalInfo::SetTraversalInfo(&walk);
    root->Cull();
  }

  gxCamera camera;
  gxViewport viewport;
  gxDisplayListPerNode list;
  std::unique_ptr<anAnimationPrototype> prototype;
  std::unique_ptr<gxSceneNode> root;
};

// Argument: 1 instanced, 0 copied.
void BM_FlockCull(benchmark::State& state) {
  Flock flock(state.range(0) != 0);
  for (auto _ : state) {
    flock.Cull();
    benchmark::DoNotOptimize(flock.list.GetNodeCount());
  }
  state.counters["queued"] = flock.list.GetNodeCount();
}
BENCHMARK(BM_FlockCull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return bnRunCullComparison(argc, argv,
                             {"BM_FlockCull",
                              std::to_string(kFigures) + " figures x " + std::to_string(kJoints) +
                                  " joints, cull per frame (median):",
                              "copied", "instanced", 10});
}
