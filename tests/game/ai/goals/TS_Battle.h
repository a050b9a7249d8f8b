// The fighting goals' fixture: a running creature system over a level of light and medium soldiers (ids 1 to
// 9 light, 10 to 19 medium, each placed where the test says after they come to life), the navigation map of
// a 20 x 20 grid of 10-unit boxes (0 to 200 in x and y; cells may be left out), and the level's cover points
// from the cover tool's text. Header-only.
#pragma once
#include "game/actors/actors/GM_ActorBase.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"
#include "tools/coverpoints/TL_CoverPoints.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tsBattle {

inline std::string SoldierFields() {
  return "\t\tInteger \"False\" \"Health\" 60 \"\"\n"
         "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
         "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
         "\t\tBool \"False\" \"Generate\" true \"\"\n";
}

inline std::string BattleDictionary() {
  return tsActors::Dictionary(
      tsActors::Type("CreatureLightGrunt", SoldierFields() + "\t\tInteger \"False\" \"BehaviourType\" 0 \"\"\n") +
      tsActors::Type("CreatureMediumGrunt", SoldierFields() + "\t\tBool \"False\" \"HasShield\" false \"\"\n"
                                                              "\t\tBool \"False\" \"HasGrenades\" false \"\"\n") +
      tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n"));
}

// The first draw a seed gives, as the goals roll it: an integer below `n`.
inline int FirstRoll(std::uint32_t seed, unsigned n) {
  const std::uint32_t state = seed * 1664525u + 1013904223u;
  return static_cast<int>(((state >> 16) * n) / 65536u);
}
// A seed whose first roll below `n` is `roll`.
inline std::uint32_t SeedForRoll(int roll, unsigned n = 100) {
  for (std::uint32_t seed = 1;; ++seed)
    if (FirstRoll(seed, n) == roll) return seed;
}

class Battle : public tsCreatureLife::CreatureLife {
 protected:
  // `light` light soldiers (ids 1...) and `medium` medium soldiers (ids 10...), each with its data fields.
  void Begin(int light, int medium, const std::string& cover = "", const std::vector<std::pair<int, int>>& holes = {},
             const std::vector<std::pair<std::string, std::string>>& mediumFields = {}) {
    gmActorPoolManager::SetPoolCapacity("gmActorMediumGrunt", 12);
    Dictionary(BattleDictionary());
    m_root.Write("Levels/Sample/pathfinder.gbin", tsPathfind::Write(*tsPathfind::Grid(20, holes), true));
    std::vector<tl::CoverPointGroup> groups;
    std::string error;
    ASSERT_TRUE(tl::ParseCoverPoints(cover, groups, error)) << error;
    m_root.Write("Levels/Sample/coverpoints.gbin", tl::WriteCoverPoints(groups, true));
    std::vector<tsCreatureLife::Object> objects;
    for (int i = 0; i < light; ++i) {
      objects.push_back({"CreatureLightGrunt", 1 + i, {{"Position", std::to_string(5 + 10 * i) + " 5 0"}}});
      for (int id : m_fighters)
        if (id == 1 + i) objects.back().fields.push_back({"BehaviourType", "2"});
    }
    for (int i = 0; i < medium; ++i) {
      tsCreatureLife::Object o{"CreatureMediumGrunt", 10 + i, {{"Position", std::to_string(5 + 10 * i) + " 15 0"}}};
      for (const auto& f : mediumFields) o.fields.push_back(f);
      objects.push_back(o);
    }
    Start(objects);
    for (int i = 0; i < 10; ++i) gmCreatureSystem::Update(0.1f);
    for (const auto& o : objects) ASSERT_TRUE(AI(o.id)->IsStatus(gmCreatureBase::Status_Active)) << o.id;
    // What they did of their own accord while coming to life is forgotten: the tests drive them.
    for (const auto& o : objects) AI(o.id)->ResetBehaviour(true);
    ASSERT_NE(gmPathfinderManager::GetInstance(), nullptr);
    gmSoundRandom::OwnSeed() = 4321;
  }
  // Before Begin: the level's animation data names the grenade soldier, so medium soldiers carry the shield.
  void NeedGrenadeSoldier() {
    if (!gmAnimLevelData::IsStarted()) gmAnimLevelData::Startup();
    gmAnimLevelData::ActorNames(0).push_back(gmActorMediumGrunt::c_shieldVariantActor);
    m_animLevelData = true;
  }
  void TearDown() override {
    if (m_animLevelData) gmAnimLevelData::Shutdown();
    gmSoundRandom::OwnSeed() = gmSoundRandom::kInitialSeed;
    CreatureLife::TearDown();
  }
  gmCreatureAI* AI(int id) { return static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(id)); }
  void Place(int id, const mlVector3D& p) { AI(id)->GetActor()->SetPosition(p); }
  gmKnowledgeModel* Knows(int id) { return AI(id)->GetKnowledgeModel(); }
  void At(float time) { gmCreatureSystemTesting::SetCreatureGameTime(time); }

  // Light soldiers placed to fight (behaviour type 2), set before Begin.
  std::vector<int> m_fighters;
  bool m_animLevelData = false;
};

}  // namespace tsBattle
