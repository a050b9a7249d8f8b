// The artillery soldier's tests' fixture: the creature-life fixture with a dictionary of the artillery
// soldier, one soldier (id 1) started at a place with its own fields, and the knowledge of its opponent (the
// player's robot) set by hand. Header-only.
#pragma once
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"
#include "game/enemies/others/GM_CreatureArtilleryGuy.h"
#include "game/player/GM_PlayerManager.h"
#include "tests/game/actors/TS_CreatureLife.h"

#include <string>
#include <utility>
#include <vector>

namespace tsArtillery {

using Fields = std::vector<std::pair<std::string, std::string>>;

inline std::string ArtilleryDictionary() {
  return tsActors::Dictionary(
      tsActors::Type("CreatureArtilleryGuy", "\t\tInteger \"False\" \"Health\" 100 \"\"\n"
                                             "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                                             "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                                             "\t\tInteger \"False\" \"ArtilleryAttackRange\" 500 \"\"\n"
                                             "\t\tInteger \"False\" \"WeaponStrikes\" 3 \"\"\n"
                                             "\t\tBool \"False\" \"Generate\" true \"\"\n") +
      tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n"));
}

template <class Fixture>
class SoldierLife : public tsCreatureLife::CreatureLifeWithOwnRandom<Fixture> {
 protected:
  using Base = tsCreatureLife::CreatureLifeWithOwnRandom<Fixture>;
  void SetUp() override {
    Base::SetUp();
    gmActorPoolManager::SetPoolCapacity("gmActorArtilleryGuy", 4);
    Base::Dictionary(ArtilleryDictionary());
  }
  // Artillery soldier 1 at `at` with `fields` (the player stands at the origin), after three updates.
  gmCreatureArtilleryGuy& Soldier(const mlVector3D& at, const Fields& fields = {}) {
    Fields own = {{"Position", std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z)}};
    own.insert(own.end(), fields.begin(), fields.end());
    Base::Start({{"CreatureArtilleryGuy", 1, own}});
    for (int i = 0; i < 3; ++i) gmCreatureSystem::Update(0.1f);
    auto* soldier = dynamic_cast<gmCreatureArtilleryGuy*>(gmCreatureSystem::FindCreature(1));
    EXPECT_NE(soldier, nullptr);
    gmCreatureMessageManager::Startup();
    return *soldier;
  }
  static gmActorArtilleryGuy& Body(gmCreatureArtilleryGuy& soldier) {
    return *dynamic_cast<gmActorArtilleryGuy*>(soldier.GetActor());
  }
  // Knowing where its opponent (the player's robot) is, at squared distance `s`.
  static void Knowing(gmCreatureArtilleryGuy& soldier, float s) {
    gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
    knows->m_awareness = gmKnowledgeModel::Awareness_Aware;
    knows->m_enemyInterest = gmPlayerManager::GetPlayerCreature(0);
    knows->SetFlag(gmKnowledgeModel::KNOW_HAS_SEEN, true);
    knows->m_distanceToEnemySq = s;
  }
};

}  // namespace tsArtillery
