// A projectile in flight among the creatures of a running creature system: a shot of the player warns the
// creatures within 25 units each frame it flies, an enemy's shot warns nobody, and a reset shot is out of the
// air; a material the collision manager lacks leaves the projectile without collision.
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightProjectile.h"
#include "tests/game/actors/TS_CreatureLife.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace weaponProjectileTest {

tsCreatureLife::Object Grunt(int id, float x, float y) {
  return {"CreatureLightGrunt",
          id,
          {{"Position", std::to_string(x) + " " + std::to_string(y) + " 0"}, {"Generate", "true"}}};
}

class ProjectileWarning : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    Dictionary();
    logic.startingSpeed = 10.0f;
    logic.acceleration = 0.0f;
    logic.maxTravelDistance = 1000.0f;
    attribute.logicAttribute = &logic;
    manager.Startup(&attribute, 0, 0);
    manager.AddWeapon(new gmWeaponBase2);
    projectile = new gmWeaponProjectileBase2;
    auto* motion = new gmWeaponLogic2_StraightProjectile;
    motion->SetLogicAttribute(&logic);
    projectile->SetLogic(motion);
    // Without a collision manager no material can be had: no collision, and the shot still flies.
    EXPECT_FALSE(projectile->CreateCollisionData("PlayerVitrionWeapon"));
    EXPECT_FALSE(projectile->CreateCollisionData(""));
    EXPECT_EQ(projectile->GetCollisionHelper(), nullptr);
    manager.AddProjectile(projectile);
    weapon = manager.ReserveWeapon();
  }
  void TearDown() override {
    attribute.logicAttribute = nullptr;
    manager.Shutdown();
    gmCreatureMessageManager::Shutdown();
    CreatureLife::TearDown();
  }
  void Level() {
    Start({Grunt(1, 5, 0), Grunt(2, 0, 20), Grunt(3, 0, -40)});
    for (int i = 0; i < 10; ++i) gmCreatureSystem::Update(0.1f);
    gmCreatureMessageManager::Startup();
  }
  gmCreatureAI* AI(int id) { return static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(id)); }

  gmWeaponLogicAttribute_StraightProjectile logic;
  gmWeaponAttribute attribute;
  gmWeaponManagerBase2 manager;
  gmWeaponBase2* weapon = nullptr;
  gmWeaponProjectileBase2* projectile = nullptr;
  gmGameTime time;
};

TEST_F(ProjectileWarning, APlayersShotWarnsTheCreaturesWithin25EachFrameAndAnEnemysWarnsNobody) {
  Level();
  gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(AI(1), nullptr);
  mlTransform muzzle;
  weapon->SetMuzzleByTransform(&muzzle);

  struct Case {
    const char* owner;
    gmCreatureBase* creature;
    int perFrame;
  };
  // Grunts 1 and 2 stand within 25 of the shot, grunt 3 at 40.
  const Case cases[] = {{"the player", player, 2}, {"a grunt", AI(3), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    weapon->SetWeaponOwner(c.creature);
    ASSERT_TRUE(weapon->Fire());
    for (int frame = 1; frame <= 2; ++frame) {
      ASSERT_EQ(gmCreatureMessageManager::GetPendingCount(), 0);
      manager.Update(0.1f);
      EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), c.perFrame) << "frame " << frame;
      // The warnings land within a second of game time (a tick takes effect at the next one).
      time.SetTickDuration(1.0f);
      time.Tick();
      time.Tick();
      gmCreatureMessageManager::Update();
      for (const int grunt : {1, 2, 3}) {
        EXPECT_EQ(AI(grunt)->GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_PROJECTILE, true),
                  c.perFrame > 0 && grunt != 3)
            << "grunt " << grunt << ", frame " << frame;
      }
    }
    manager.ReclaimAllProjectile();
    EXPECT_FALSE(projectile->GetLogic()->IsActive()) << "reset: out of the air";
    manager.Update(0.1f);
    EXPECT_EQ(gmCreatureMessageManager::GetPendingCount(), 0) << "a reset shot warns nobody";
  }
}

}  // namespace weaponProjectileTest
