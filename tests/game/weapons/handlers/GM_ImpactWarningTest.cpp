// Impacts heard by the creatures of a running creature system: a weapon's impact and the EMP blast send creature
// message 5 to the soldiers within the weapon's "BroadcastRangeImpact", each after its own random delay; a range
// of 0 sends nothing.
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_EMP.h"
#include "game/weapons/explosions/GM_EMPManager.h"
#include "game/weapons/handlers/GM_WeaponDirectCollisionHandler.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/weapons/TS_DamageVictims.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace impactWarningTest {

using WT = gmWeaponTypes;

tsCreatureLife::Object Grunt(int id, float x, float y) {
  return {"CreatureLightGrunt",
          id,
          {{"Position", std::to_string(x) + " " + std::to_string(y) + " 0"}, {"Generate", "true"}}};
}

// Grunts 1 and 2 within 25 of the origin, grunt 3 at 40.
class ImpactWarning : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    Dictionary();
    Start({Grunt(1, 5, 0), Grunt(2, 0, 20), Grunt(3, 0, -40)});
    for (int i = 0; i < 10; ++i) gmCreatureSystem::Update(0.1f);
    gmCreatureMessageManager::Startup();
  }
  void TearDown() override {
    gmCreatureMessageManager::Shutdown();
    CreatureLife::TearDown();
  }
  gmCreatureAI* AI(int id) { return static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(id)); }
  // Whether each grunt heard an impact once the delays are over.
  void ExpectHeard(bool one, bool two, bool three) {
    time.SetTickDuration(1.0f);
    time.Tick();
    time.Tick();
    gmCreatureMessageManager::Update();
    const bool heard[] = {one, two, three};
    for (int grunt = 1; grunt <= 3; ++grunt)
      EXPECT_EQ(AI(grunt)->GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, true), heard[grunt - 1])
          << "grunt " << grunt;
  }

  gmGameTime time;
};

TEST_F(ImpactWarning, AnImpactWarnsTheSoldiersWithinTheWeaponsRangeAndARangeOfZeroNobody) {
  for (float range : {0.0f, 25.0f}) {
    SCOPED_TRACE(range);
    tsDamage::Victim owner(0x2, mlVector3D(-5, 0, 0));
    tsDamage::Shot shot(WT::HitType_Bullet, WT::WeaponType_MachineGun1, &owner);
    shot.attribute.broadcastRangeImpact = range;
    gmWeaponDirectCollisionHandler handler(&shot.projectile);
    handler.BroadcastImpactMessage(mlVector3DZero);
    EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), range > 0.0f ? 2 : 0);
    ExpectHeard(range > 0.0f, range > 0.0f, false);
  }
}

TEST_F(ImpactWarning, TheEMPBlastWarnsTheSoldiersWithinItsRangeAndARangeOfZeroNobody) {
  for (float range : {0.0f, 25.0f}) {
    SCOPED_TRACE(range);
    gmWeaponAttribute attribute;
    attribute.damageAttribute = new gmWeaponDamageAttribute_EMP;
    attribute.broadcastRangeImpact = range;
    gmEMPManager manager;
    manager.Startup(&attribute, 0, 0);
    tsDamage::Victim player(0x2);
    manager.RegisterEMPBlast(mlVector3DZero, &player);
    EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), range > 0.0f ? 2 : 0);
    ExpectHeard(range > 0.0f, range > 0.0f, false);
    manager.Shutdown();
  }
}

}  // namespace impactWarningTest
