// The level-of-detail description of an animation prototype: the input is the group database's text
// ("\Animation\LodDescriptions\LodDescription_Grunt"), read over the fixed dictionary through the group
// database's FindDescription; a group read goes on to the levels of actors over a range of distances and a
// group switcher's cull of a few of them under several budgets and a forced level.
#include "animation/AN_AnimationPrototype.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/flow/lod/GM_ActorGroupLODSwitcher.h"
#include "game/flow/lod/GM_LODAnimationActor.h"
#include "game/flow/lod/GM_PrototypeLODDescriptionGroup.h"
#include "game/flow/lod/GM_PrototypeLODDescriptionGroupDatabase.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_LodDescriptions.h"
#include "tests/support/TS_RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_fzLodGroupsRead = 0;
int g_fzLodCulls = 0;

// Ties the database's lifetime to a scope, so Shutdown also runs on the early return when no group
// is found. Locals go in reverse order: the switcher and the actors are destroyed before Shutdown,
// the prototype after it.
struct Started {
  Started() { gmPrototypeLODDescriptionGroupDatabase::Startup(); }
  ~Started() { gmPrototypeLODDescriptionGroupDatabase::Shutdown(); }
};

// Aborts when the level is no index into the actor's descriptions; a count of zero aborts too,
// since no level can pass. GetDescription is called only for the access it makes.
void Check(const gmLODAnimationActor& actor) {
  const int level = actor.GetLevel();
  if (level < 0 || level >= actor.GetDescriptionCount()) std::abort();
  actor.GetDescription();
}

void Run() {
  static tsRecordingDevice* const device = new tsRecordingDevice;
  anAnimationPrototype model;
  model.SetName("AnimProto_Grunt");
  anAnimationPrototype* const prototype = &model;
  Started started;
  gmPrototypeLODDescriptionGroup* group = gmPrototypeLODDescriptionGroupDatabase::GetInstance()->FindDescription(prototype);
  if (group == nullptr) return;
  ++g_fzLodGroupsRead;
  std::vector<std::unique_ptr<gmLODAnimationActor>> actors;
  for (int i = 0; i < 6; ++i) actors.push_back(std::make_unique<gmLODAnimationActor>(prototype, true));
  for (const float distance : {0.0f, 0.001f, 1.0f, 9.99f, 10.0f, 12.0f, 25.0f, 39.9f, 40.0f, 100.0f, 1e30f}) {
    for (const float tangent : {0.01f, 1.0f, 5.0f}) {
      // The argument is the reciprocal of distance times tangent: 10 and 5 give 0.02. Distance 0
      // would divide by zero, so a huge finite value takes its place.
      actors[0]->CalculateLODLevel(distance > 0.0f ? 1.0f / (distance * tangent) : 3.4e37f);
      Check(*actors[0]);
    }
  }
  gmActorGroupLODSwitcher switcher;
  switcher.SetMode(gmActorGroupLODSwitcherMode_Raise | gmActorGroupLODSwitcherMode_Lower, true);
  for (std::size_t i = 0; i < actors.size(); ++i) {
    // The six actors stand at depths 3, 11, 19, 27, 35 and 43.
    actors[i]->SetPosition(mlVector3D(0, 0, 3.0f + 8.0f * static_cast<float>(i)));
    switcher.AttachActor(actors[i].get());
  }
  actors[2]->SetLevelSwitchingEnabled(false);
  // Sixteen culls run on the same switcher and actors, twelve with -1 and four with 3, so levels
  // set by one cull carry into the next.
  for (const int forced : {-1, -1, -1, 3}) {
    // The last budget exceeds the signed 32-bit maximum and fits only an unsigned value.
    for (const std::uint32_t budget : {0u, 1500u, 40000u, 4000000000u}) {
      switcher.SetForcedLevel(forced);
      switcher.SetBudget(gmPrototypeLODDescription(0, budget, -1.0f));
      ts::CullWalk walk(*device);
      walk.camera.SetFieldOfView(90.0f);
      switcher.Cull();
      ++g_fzLodCulls;
      for (const auto& actor : actors) Check(*actor);
    }
  }
  // One actor leaves explicitly; the other five are still attached when the switcher is destroyed,
  // which happens while they are alive.
  switcher.RemoveActor(actors[0].get());
}

}  // namespace

extern "C" void fzReplaySummary() {
  std::printf("groups read: %d, culls: %d\n", g_fzLodGroupsRead, g_fzLodCulls);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool s_served = [] {
    fz::ServeFixedFiles({{std::string(ts::kLodDescriptionDirectory) + "LodDescription.tmd", ts::LodDescriptionDictionary()}});
    return true;
  }();
  (void)s_served;
  fz::RunWithInput({std::string(ts::kLodDescriptionDirectory) + "LodDescription_Grunt.tdb"}, data, size, [] { Run(); });
  return 0;
}
