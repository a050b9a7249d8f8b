// Culling and drawing a generated scene of 2,000 nodes through the game view's display-list layout, beside
// the same scene through the engine's one default list. Prints the median and worst time per frame of both,
// the ratio, and the heap allocations made inside the measured frames (the layout must make none).
#include "foundation/maths/ML_Matrix3x4.h"
#include "game/render/displaylists/GM_DisplayListManager.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_DisplayListPerNode.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {
std::atomic<long> g_allocations{0};
bool g_counting = false;
}  // namespace

// The replacement pair stays malloc/free on both sides; the compiler cannot see that through inlining.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int kBranches = 40;
constexpr int kLeavesPerBranch = 49;
constexpr int kNodeCount = 1 + kBranches + kBranches * kLeavesPerBranch;  // 2,001
constexpr int kFrames = 300;
// Where the generated nodes go: level geometry, creatures, pickups, static scene, translucent, effects.
constexpr int kIndices[] = {0, 4, 10, 11, 14, 17, 21, 23, 27};

struct Scene {
  Scene() : viewport(gxDeviceRect(0, 0, 640, 448)) {
    std::mt19937 random(77u);
    std::uniform_real_distribution<float> spread(-200.0f, 200.0f);
    std::uniform_real_distribution<float> depth(-50.0f, 600.0f);
    int next = 0;
    auto place = [&](gxSceneNode* node, float scale) {
      node->SetFlags(node->GetFlags() | gxSceneNode::kNodeRenderable);
      node->SetPosition(spread(random) * scale, spread(random) * scale, depth(random) * scale);
      node->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 2.0f));
      node->SetDisplayListIndex(kIndices[next++ % static_cast<int>(sizeof kIndices / sizeof kIndices[0])]);
    };
    root = new gxSceneNode;
    place(root, 0.01f);
    for (int b = 0; b < kBranches; ++b) {
      auto* branch = new gxSceneNode;
      branch->SetParent(root, gxSceneNode::kLastChild);
      place(branch, 1.0f);
      for (int l = 0; l < kLeavesPerBranch; ++l) {
        auto* leaf = new gxSceneNode;
        leaf->SetParent(branch, gxSceneNode::kLastChild);
        place(leaf, 0.1f);
      }
    }
  }
  ~Scene() { delete root; }

  gxRenderDeviceBase device;
  gxCamera camera;
  gxViewport viewport;
  gxSceneNode* root = nullptr;
};

// One frame: clear every list, cull into them, draw them in index order (a list in several slots in a row is
// cleared and drawn once). Microseconds.
double Frame(Scene& scene, gxDisplayList* const* lists) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 32; ++i)
    if (lists[i] && (i == 0 || lists[i] != lists[i - 1])) lists[i]->Clear();
  {
    gxSceneTraversalInfo walk(lists, 32, scene.viewport, 0u, 0u, scene.camera);
    *walk.PushMatrix() = mlMatrix3x4Identity;
    gxSceneTraversalInfo::SetTraversalInfo(&walk);
    scene.root->Cull();
    gxSceneTraversalInfo::SetTraversalInfo(nullptr);
  }
  for (int i = 0; i < 32; ++i)
    if (lists[i] && (i == 0 || lists[i] != lists[i - 1])) lists[i]->Render();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
  double median;
  double worst;
  long allocations;
};

Figures Measure(Scene& scene, gxDisplayList* const* lists) {
  for (int i = 0; i < 10; ++i) Frame(scene, lists);  // warm up
  std::vector<double> times;
  times.reserve(kFrames);
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < kFrames; ++i) times.push_back(Frame(scene, lists));
  g_counting = false;
  const long allocations = g_allocations;
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back(), allocations};
}

}  // namespace

int main() {
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, true);
  gmDisplayListMemoryManager::Startup(307200);
  Scene scene;

  gxDisplayList* layout[32] = {};
  {
    // The layout is built on a display; its lists are then walked the way the display walks them.
    static gxSceneDisplay host;
    static gmDisplayListManager manager(&host, gmDisplayListManager::Layout_Main, nullptr);
    for (int i = 0; i < 32; ++i) layout[i] = host.GetDisplayList(i);
  }
  gxDisplayListPerNode single(kNodeCount * 2);
  gxDisplayList* reference[32] = {};
  for (int i = 0; i < 32; ++i) reference[i] = &single;

  const Figures game = Measure(scene, layout);
  const Figures engine = Measure(scene, reference);
  std::printf("display_list_layout: %d nodes, %d frames\n", kNodeCount, kFrames);
  std::printf("  layout 0       median %8.1f us  worst %8.1f us  allocations %ld\n", game.median, game.worst,
              game.allocations);
  std::printf("  default list   median %8.1f us  worst %8.1f us  allocations %ld\n", engine.median, engine.worst,
              engine.allocations);
  std::printf("  ratio (layout / default, median) %.2f\n", game.median / engine.median);
  return game.allocations == 0 ? 0 : 1;
}
