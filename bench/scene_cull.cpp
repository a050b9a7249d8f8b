// Culling a scene tree of 4,096 nodes, every node with a transform of its own, beside a flat loop over the
// same nodes doing the same matrix products and sphere tests on arrays. The summary prints nanoseconds per
// node for both and the ratio: what the tree walk (links, behaviours, masks, display lists) costs on top.
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_DisplayListPerNode.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

// Root, 64 children, 63 grandchildren each: 4,097 nodes.
constexpr int kBranches = 64;
constexpr int kLeavesPerBranch = 63;
// 1 + 64 + 64 * 63 = 4,097. Both benchmarks multiply their iterations by it, so it has to match
// the number of nodes the constructor places.
constexpr int kNodeCount = 1 + kBranches + kBranches * kLeavesPerBranch;

// The tree and its flat copy, built once and read by both benchmarks. nodes, parents, locals and
// spheres run in parallel: index i means the same node in all four.
struct CullScene {
  CullScene() : viewport(gxDeviceRect(0, 0, 640, 448)), list(kNodeCount) {
    std::mt19937 random(1234u);
    std::uniform_real_distribution<float> spread(-200.0f, 200.0f);
    std::uniform_real_distribution<float> depth(-50.0f, 600.0f);
    // Appends to nodes and parents together, which keeps their indices in step. parent is an index
    // into nodes, or -1 for the root.
    auto place = [&](gxSceneNode* node, int parent, float scale) {
      node->SetFlags(node->GetFlags() | gxSceneNode::kNodeRenderable);
      node->SetPosition(spread(random) * scale, spread(random) * scale, depth(random) * scale);
      node->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 2.0f));
      nodes.push_back(node);
      parents.push_back(parent);
    };
    root = new gxSceneNode;
    // The scale shrinks the spread: the root stays within 2 units sideways, branches range over
    // 200, and leaves lie within 20 of their branch.
    place(root, -1, 0.01f);
    for (int b = 0; b < kBranches; ++b) {
      auto* branch = new gxSceneNode;
      branch->SetParent(root, gxSceneNode::kLastChild);
      // Taken before place() appends the branch, so it is the branch's own index: 1 for the first,
      // 65 for the second, after 63 leaves.
      const int branchIndex = static_cast<int>(nodes.size());
      place(branch, 0, 1.0f);
      for (int l = 0; l < kLeavesPerBranch; ++l) {
        auto* leaf = new gxSceneNode;
        leaf->SetParent(branch, gxSceneNode::kLastChild);
        place(leaf, branchIndex, 0.1f);
      }
    }
    // The flat loop's copy: one local matrix and one sphere per node, parents before children.
    for (gxSceneNode* node : nodes) {
      locals.push_back(node->GetLocalToParentTransform()->GetMatrix());
      spheres.push_back(node->GetBoundingVolume());
    }
    // One slot more than there are nodes: slot 0 holds the identity above the root, and node i
    // uses slot i + 1.
    world.resize(nodes.size() + 1);
  }
  ~CullScene() { delete root; }

  gxRenderDeviceBase device;
  gxCamera camera;
  gxViewport viewport;
  gxDisplayListPerNode list;
  gxSceneNode* root = nullptr;
  std::vector<gxSceneNode*> nodes;
  std::vector<int> parents;
  std::vector<mlMatrix3x4> locals;
  std::vector<gxBoundingVolume> spheres;
  std::vector<mlMatrix3x4> world;
};

// Built on the first call, which each benchmark makes before its timed loop, so construction is
// not measured.
CullScene& Scene() {
  static CullScene scene;
  return scene;
}

void BM_SceneTreeCull(benchmark::State& state) {
  CullScene& scene = Scene();
  gxDisplayList* lists[] = {&scene.list};
  for (auto _ : state) {
    scene.list.Clear();
    gxSceneTraversalInfo walk(lists, 1, scene.viewport, 0u, 0u, scene.camera);
    *walk.PushMatrix() = mlMatrix3x4Identity;
    // Cull() takes no argument, so the walk is handed over here first. walk is local to the loop
    // body and must be set again on every iteration.
    gxSceneTraversalInfo::SetTraversalInfo(&walk);
    scene.root->Cull();
    benchmark::DoNotOptimize(scene.list.GetNodeCount());
  }
  state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void BM_SceneTreeCull_FlatReference(benchmark::State& state) {
  CullScene& scene = Scene();
  const gxCameraSpaceFrustum frustum(scene.camera, scene.viewport);
  const int count = static_cast<int>(scene.nodes.size());
  for (auto _ : state) {
    scene.world[0] = mlMatrix3x4Identity;
    int visible = 0;
    for (int i = 0; i < count; ++i) {
      // The root's parent of -1 gives slot 0; a leaf of branch 65 reads slot 66. Parents precede
      // children in nodes, so that slot already holds this iteration's matrix.
      const mlMatrix3x4& parent = scene.world[scene.parents[i] + 1];
      mlMatrix3x4& m = scene.world[i + 1];
      mlMatrixMultiply(m, parent, scene.locals[i]);
      // Adds 1 when no bit of the outside mask is set, without a branch on the result.
      visible += (frustum.TestBoundingSphereInternal(scene.spheres[i], m) & gxCameraSpaceFrustum::kOutsideMask) == 0;
    }
    benchmark::DoNotOptimize(visible);
  }
  state.SetItemsProcessed(state.iterations() * kNodeCount);
}

// The recorder reads only the median aggregate, which exists because the run is repeated.
BENCHMARK(BM_SceneTreeCull)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SceneTreeCull_FlatReference)->Repetitions(5)->ReportAggregatesOnly(true);

class CullMedianRecorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto items = run.counters.find("items_per_second");
      // Items are nodes, so 1e9 / rate is nanoseconds per node: 50 million per second gives 20.
      // The test for a positive rate guards that division.
      if (run.aggregate_name == "median" && items != run.counters.end() && items->second.value > 0.0) {
        (run.run_name.function_name == "BM_SceneTreeCull" ? tree : flat) = 1e9 / items->second.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double tree = 0.0;
  double flat = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CullMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  // A median stays 0 if its benchmark did not run, for example when filtered out on the command
  // line; no ratio is printed then.
  if (recorder.tree > 0.0 && recorder.flat > 0.0) {
    std::printf("\n%-34s %10s %12s %8s\n", "per node (median), 4,097 nodes", "tree ns", "flat loop ns", "ratio");
    std::printf("%-34s %10.2f %12.2f %7.2fx\n", "cull, every node transformed", recorder.tree, recorder.flat,
                recorder.tree / recorder.flat);
  }
  return 0;
}
