// Any bytes as one "EffectGroup" or "SplineNode" block, text or binary (the first byte's low bit chooses the
// form), read through the node factory; the node read is put in a scene, updated once through the effect
// manager and the scene, and drawn once by a scene display on the recording device.
#include "files/PK_Serialiser.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/effects/GX_ParticleEmitterBase.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "tests/support/TS_EffectScene.h"
#include "tools/TL_SceneStreamBinary.h"

#include <cstdio>
#include <memory>

namespace {

fzSerialiserInPlace g_fzEffectGroupInput;
// Inputs that reached the draw, and the primitives they drew, for the corpus replay's summary.
int g_fzEffectGroupDrawn = 0;
long g_fzEffectGroupPrimitives = 0;

// The world every input is drawn in, made once: the camera stands back from the origin, where the sample's
// effects are.
ts::EffectScene& fzEffectGroup_World() {
  static ts::EffectScene* const world = [] {
    auto* made = new ts::EffectScene;
    made->camera->SetPosition(-15.0f, 0.0f, 2.0f);
    new tl::NamedTextureArchive;
    return made;
  }();
  return *world;
}

// Emitters may hold millions of particles (a legal count): such an input is read and destroyed, but one update
// and draw of it take seconds, so only groups of smaller emitters go on to be drawn.
constexpr int kFzEffectGroupParticleLimit = 65536;

bool fzEffectGroup_Small(const gxSceneNode& node) {
  const auto* group = dynamic_cast<const gxxEffectGroup*>(&node);
  for (int i = 0; group != nullptr && i < group->GetEffectCount(); ++i) {
    const auto* emitter = dynamic_cast<const gxxParticleEmitterBase*>(group->GetEffect(i));
    if (emitter != nullptr && emitter->GetParticleCapacity() > kFzEffectGroupParticleLimit) return false;
  }
  for (const gxSceneNode* child = node.GetFirstChild(); child; child = node.GetNextChild(child)) {
    if (!fzEffectGroup_Small(*child)) return false;
  }
  return true;
}

void fzEffectGroup_Run(const std::uint8_t* data, std::size_t size) {
  ts::EffectScene& world = fzEffectGroup_World();
  world.device.ClearCalls();
  world.device.primitives.clear();
  pkSerialiser& s = g_fzEffectGroupInput.Open(data, size);
  const qorString type = s.PeekBlockType();
  if (!s.Good() || (type != "EffectGroup" && type != "SplineNode")) return;
  std::unique_ptr<gxSceneNode> node(gxInternal_CreateSceneNodeFromSerialiser(s));
  if (!node || !fzEffectGroup_Small(*node)) return;
  node->SetParent(&world.scene, gxSceneNode::kLastChild);
  gxxEffectManager::Update(1.0f / 30.0f);
  world.scene.Update();
  world.display.Render();
  ++g_fzEffectGroupDrawn;
  g_fzEffectGroupPrimitives += static_cast<long>(world.device.primitives.size());
}

void fzEffectGroup_Guarded(const std::uint8_t* data, std::size_t size) {
  g_fzEffectGroupInput.Clear();
  fzEffectGroup_Run(data, size);
}

}  // namespace

extern "C" void fzReplaySummary() {
  std::printf("drawn: %d inputs, %ld primitives\n", g_fzEffectGroupDrawn, g_fzEffectGroupPrimitives);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool completed = fzRunSurvivingFatalErrors(fzEffectGroup_Guarded, data, size);
  if (!completed) {
    // A stop inside an update or a draw leaves the update list locked and the display current.
    if (gxxEffectManager::IsUpdateListLocked()) gxxEffectManager::UnlockUpdateList();
    g_currentSceneDisplay = nullptr;
  }
  g_fzEffectGroupInput.Close();
  return 0;
}
