// The armours and shields over a host of the test's own: what each takes off a hit, the armour's pool and bar,
// the hit sounds and their silences, the shields raised by a pulse and lowered at the end, the shared effect
// block turned towards the hits.
#include "game/player/abilities/GM_GizmiteAbilityArmor.h"

#include "game/actors/GM_DamageDetails.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/player/abilities/GM_GizmiteAbilityBallisticShield.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyArmor.h"
#include "game/player/abilities/GM_GizmiteAbilityReflectionShield.h"
#include "game/player/abilities/GM_GizmiteAbilitySuperHeavyArmor.h"
#include "game/player/abilities/GM_GizmiteAbilityVitrionShield.h"
#include "game/player/abilities/GM_GizmiteShieldEffectBlock.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "tests/sound/TS_SoundDataWriter.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_CollisionWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gizmiteArmorTest {

// Gives abilities leave to start and to pulse each time they ask, and refuses recharging, so
// activation in these tests follows from the button alone.
class Host : public gmMorphonStateHost {
 public:
  bool AllowGizmite(std::uint64_t) override { return true; }
  bool PulseGizmite(std::uint64_t, std::uint32_t) override { return true; }
  bool RechargeGizmite(std::uint64_t) override { return false; }
};

// A shield kind activated while its button is held (activation type 0), pulsing every frame.
template <typename K>
class Held : public K {
 public:
  Held() : K(nullptr) {
    // The base class depends on the template parameter, so its members are found only through
    // `this->`.
    this->m_activationType = 0;
    this->m_pulseInterval = 0.0f;
    this->m_drainRate = 0.0f;
  }
};

// The defaults make an ordinary hit: type 1, which none of the tests expects to be silent, and -1
// for no particular weapon.
gmDamageDetails Hit(float amount, int hitType = 1, int weaponType = -1,
                    const mlVector3D& position = mlVector3D(0.0f, 0.0f, 1.0f)) {
  gmDamageDetails details;
  details.amount = amount;
  details.hitType = hitType;
  details.weaponType = weaponType;
  details.position = position;
  return details;
}

class Armour : public ::testing::Test {
 protected:
  void SetUp() override {
    data.host = &host;
    // The call record is reached through a global pointer to this fixture's own vector. TearDown
    // must clear it, or it would point at a destroyed vector once the test ends.
    gmCallRecord::SetRecord(&record);
    // The block is shared by all shields and outlives them, so it is reset on both sides of a test
    // to keep one test's hits out of the next.
    gmGizmiteShieldEffectBlock::Reset();
  }
  void TearDown() override {
    gmCallRecord::SetRecord(nullptr);
    gmGizmiteShieldEffectBlock::Reset();
  }
  void Frame(gmGizmiteAbility& ability, bool down, float dt = 0.1f) {
    // One frame in order: the button state first, as Update acts on it, then PostUpdate.
    ability.SetButtonDown(down);
    ability.Update(data, dt);
    ability.PostUpdate(data, dt);
  }
  // The hit sounds of the armours and shields that start on a sound system of their own while `hit` runs.
  static std::vector<std::string> SoundsOf(const std::function<void()>& hit) {
    // All four sounds are defined for every run, so a wrong sound shows up in the result instead
    // of failing to start.
    static const char* const names[] = {"BasicArmour_Hit", "SuperHeavyArmour_Hit", "VitrionShield_Hit",
                                        "Player_Impact_VitrionScreen"};
    tsSoundGame sounds;
    std::vector<tsSoundDefinition> list;
    for (const char* name : names) list.push_back({name, 10.0f, 1.0f, 1.0f, 1.0f, 2, {"Hit"}});
    sounds.Start(tsSoundListFile(list));
    hit();
    std::vector<std::string> started;
    // One entry for each voice of a name, so a sound started twice is listed twice. The order is
    // that of `names`, not the order in which they started.
    for (const char* name : names)
      for (int i = 0; i < tsSoundGame::Voices(name); ++i) started.emplace_back(name);
    return started;
  }

  Host host;
  gmMorphonData data;
  std::vector<std::string> record;
};

TEST_F(Armour, TheArmourTakesItsShareUpToTheLimitPerHit) {
  struct Case {
    float amount;
    float left;
  };
  // 50 % and at most 10 a hit.
  const Case cases[] = {{100.0f, 90.0f}, {8.0f, 4.0f}, {20.0f, 10.0f}, {0.0f, 0.0f}, {-6.0f, -6.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // A new armour for each case, so the pool starts at 1000 every time.
    gmGizmiteAbilityArmor armour(nullptr);
    armour.SetAbsorption(1000.0f, 0.5f, 10.0f);
    gmDamageDetails hit = Hit(c.amount);
    armour.ModifyDamage(hit);
    EXPECT_FLOAT_EQ(hit.amount, c.left);
    // The pool loses exactly what the hit lost: for 100 it ends at 1000 - 10 = 990.
    EXPECT_FLOAT_EQ(armour.GetAbsorbPool(), 1000.0f - (c.amount - c.left));
  }
}

TEST_F(Armour, AnEmptyPoolStopsAbsorbingAndTheBarReadsEmpty) {
  gmGizmiteAbilityHeavyArmor armour(nullptr);
  armour.SetAbsorption(25.0f, 0.5f, 10.0f);
  // The pool of 25 pays 10, then 10, then the last 5, which leaves 95 of the third hit. From the
  // fourth hit on nothing is absorbed.
  const float expected[] = {90.0f, 90.0f, 95.0f, 100.0f, 100.0f};
  const float pool[] = {15.0f, 5.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    gmDamageDetails hit = Hit(100.0f);
    armour.ModifyDamage(hit);
    EXPECT_FLOAT_EQ(hit.amount, expected[i]);
    EXPECT_FLOAT_EQ(armour.GetAbsorbPool(), pool[i]);
    // The bar is the share of the pool left: 15 / 25 = 0.6 after the first hit, then 0.2, then 0.
    // The segment stays 0 even while the pool still holds something.
    EXPECT_FLOAT_EQ(armour.GetPartialCharge(), pool[i] / 25.0f);
    EXPECT_EQ(armour.GetCurrentChargeSegment(), 0);
  }
  EXPECT_FLOAT_EQ(armour.GetChargePercentage(), 0.0f);
}

TEST_F(Armour, EachArmourSoundsItsHitButWaterLavaAndHeavyArmourAreSilent) {
  struct Case {
    const char* name;
    std::unique_ptr<gmGizmiteAbilityArmorBase> armour;
    int hitType;
    const char* sound;
  };
  // Types 0x8000 and 0x10000 are the silent ones, for water and lava. The heavy armour is silent
  // even for type 1, which sounds on the basic armour.
  Case cases[] = {
      {"armour", std::make_unique<gmGizmiteAbilityArmor>(nullptr), 1, "BasicArmour_Hit"},
      {"super heavy armour", std::make_unique<gmGizmiteAbilitySuperHeavyArmor>(nullptr), 0x10, "SuperHeavyArmour_Hit"},
      {"heavy armour", std::make_unique<gmGizmiteAbilityHeavyArmor>(nullptr), 1, nullptr},
      {"armour in water", std::make_unique<gmGizmiteAbilityArmor>(nullptr), 0x8000, nullptr},
      {"armour in lava", std::make_unique<gmGizmiteAbilitySuperHeavyArmor>(nullptr), 0x10000, nullptr},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.armour->SetAbsorption(100.0f, 0.5f, 10.0f);
    gmDamageDetails hit = Hit(10.0f, c.hitType);
    const std::vector<std::string> sounds = SoundsOf([&] { c.armour->ModifyDamage(hit); });
    // Half of 10 is under the limit, so 5 is left in every case: silence changes the sound only,
    // never the absorption.
    EXPECT_FLOAT_EQ(hit.amount, 5.0f);
    EXPECT_EQ(sounds, c.sound == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.sound});
  }
}

TEST_F(Armour, ShieldsStopTheirKindOfHitOnlyWhileActivated) {
  struct Case {
    const char* name;
    int shield;  // 0 reflection, 1 ballistic, 2 energy
    bool activated;
    gmDamageDetails hit;
    float left;
    const char* sound;
  };
  // A shield takes all of a hit or none of it, so `left` is 0 or 10. The sound is a separate
  // matter: a hit that passes an activated shield still sounds, and a water hit that is stopped
  // does not.
  const Case cases[] = {
      {"reflection, not activated", 0, false, Hit(10.0f), 10.0f, nullptr},
      {"reflection, any hit", 0, true, Hit(10.0f, 0x10, 6), 0.0f, "VitrionShield_Hit"},
      {"reflection, water: silent", 0, true, Hit(10.0f, 0x8000), 0.0f, nullptr},
      {"reflection, lava: silent", 0, true, Hit(10.0f, 0x10000), 0.0f, nullptr},
      {"ballistic, grenade", 1, true, Hit(10.0f, 0x10, 15), 0.0f, "Player_Impact_VitrionScreen"},
      {"ballistic, damage type 4", 1, true, Hit(10.0f, 4), 0.0f, "Player_Impact_VitrionScreen"},
      {"ballistic, rocket launcher passes", 1, true, Hit(10.0f, 0x10, 6), 10.0f, "Player_Impact_VitrionScreen"},
      {"ballistic, laser passes with its sound", 1, true, Hit(10.0f, 0x10, 28), 10.0f, "Player_Impact_VitrionScreen"},
      {"ballistic, not activated", 1, false, Hit(10.0f, 0x10, 15), 10.0f, nullptr},
      {"energy, laser", 2, true, Hit(10.0f, 0x10, 28), 0.0f, "VitrionShield_Hit"},
      {"energy, machine gun in water still stopped", 2, true, Hit(10.0f, 0x8000, 3), 0.0f, nullptr},
      {"energy, grenade passes", 2, true, Hit(10.0f, 0x10, 15), 10.0f, "VitrionShield_Hit"},
      {"energy, not activated", 2, false, Hit(10.0f, 0x10, 28), 10.0f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<gmGizmiteAbilityShield> shield;
    if (c.shield == 0) shield = std::make_unique<Held<gmGizmiteAbilityReflectionShield>>();
    if (c.shield == 1) shield = std::make_unique<Held<gmGizmiteAbilityBallisticShield>>();
    if (c.shield == 2) shield = std::make_unique<Held<gmGizmiteAbilityVitrionShield>>();
    // One frame is enough to raise the shield, since the pulse interval is 0. With the button up
    // the same frame leaves it down.
    Frame(*shield, c.activated);
    ASSERT_EQ(shield->GetActivated(), c.activated);
    EXPECT_EQ(shield->IsRaised(), c.activated);
    // Raising the shield has already recorded its effect start. Clearing here makes the later
    // check speak about the hit alone.
    record.clear();
    // A marker between the floor and the full value: a hit on an activated shield lifts it to 1,
    // while one on an inactive shield must leave 0.5 as it is.
    gmGizmiteShieldEffectBlock::Get().impactIntensity = 0.5f;
    gmDamageDetails hit = c.hit;
    // Placed relative to the block, 3 units along +X of wherever the shield sits, so the direction
    // should come out as (1, 0, 0) for every kind.
    hit.position = mlVector3D(3.0f, 0.0f, 0.0f) + gmGizmiteShieldEffectBlock::Get().position;
    const std::vector<std::string> sounds = SoundsOf([&] { shield->ModifyDamage(hit); });
    EXPECT_FLOAT_EQ(hit.amount, c.left);
    EXPECT_EQ(sounds, c.sound == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.sound});
    EXPECT_TRUE(record.empty()) << "no effect starts or ends on a hit";
    // Every hit on an activated shield turns the shared block towards it.
    const gmGizmiteShieldEffectBlock& block = gmGizmiteShieldEffectBlock::Get();
    EXPECT_FLOAT_EQ(block.impactIntensity, c.activated ? 1.0f : 0.5f);
    if (c.activated) {
      EXPECT_NEAR(block.impactDirection->x, 1.0f, 1e-5f);
    }
  }
}

TEST_F(Armour, AShieldIsRaisedByItsPulseAndLoweredWhenItsActivationEnds) {
  Held<gmGizmiteAbilityReflectionShield> shield;
  EXPECT_FALSE(shield.IsRaised());
  Frame(shield, true);
  EXPECT_TRUE(shield.IsRaised());
  // A second frame with the button held pulses again, yet the record below has a single start: a
  // raised shield does not restart its effect.
  Frame(shield, true);
  Frame(shield, false);
  EXPECT_FALSE(shield.IsRaised());
  EXPECT_EQ(record,
            (std::vector<std::string>{"Effect start Reflection Shield Effect", "Effect end Reflection Shield Effect"}));
  // Removed while raised: lowered.
  Frame(shield, true);
  // Ends the activation directly, with the button still down, so lowering does not depend on the
  // button being released.
  shield.DoEndActivate(data, gmGizmiteAbility::c_pulseRemoved);
  EXPECT_FALSE(shield.IsRaised());
}

// In a running collision system each shield's sphere of radius 10 is a collider of its kind's material while the
// shield is up, placed where the shield sits; a level without that material keeps the sphere a place only.
TEST_F(Armour, ARaisedShieldsSphereCollidesWithItsMaterialWhereTheShieldSits) {
  // Declared before the shields so that it is destroyed after them; a shield that goes while up
  // still has a collision system to take its collider out of.
  ts::CollisionWorld world;
  // The materials are made before the shields, which already hold theirs before the first pulse,
  // as the loop checks.
  plCollisionMaterial* reflection = world.Material("ReflectionShield_Player", 0x400000);
  plCollisionMaterial* all = world.Material("ShieldAll", 0x80000);
  Held<gmGizmiteAbilityReflectionShield> reflecting;
  Held<gmGizmiteAbilityBallisticShield> screen;
  Held<gmGizmiteAbilityVitrionShield> energy;
  struct Case {
    const char* name;
    gmGizmiteAbilityShield* shield;
    plCollisionMaterial* material;
    mlVector3D centre;
  };
  // The reflection and energy shields share one material, so their cases differ in the centre: 5
  // above the origin for one, the origin itself for the other.
  for (const Case& c : {Case{"reflection", &reflecting, reflection, mlVector3D(0.0f, 0.0f, 5.0f)},
                        Case{"ballistic", &screen, all, screen.GetSphereCentre()},
                        Case{"energy", &energy, reflection, mlVector3DZero}}) {
    SCOPED_TRACE(c.name);
    const plCollisionHelper& collision = c.shield->GetCollision();
    EXPECT_EQ(collision.material, c.material);
    EXPECT_EQ(collision.entity, nullptr) << "down until its first pulse";
    Frame(*c.shield, true);
    ASSERT_NE(collision.entity, nullptr);
    EXPECT_EQ(collision.entity->GetMaterial(), c.material);
    // Compared with exactly 0: the collider's place is expected to equal the sphere centre, not
    // just to lie near it.
    EXPECT_EQ((collision.transform.GetTranslation() - c.shield->GetSphereCentre()).Magnitude(), 0.0f);
    EXPECT_EQ((c.shield->GetSphereCentre() - c.centre).Magnitude(), 0.0f);
    // A second pulse while up, then release: the collider must be gone after one release however
    // many pulses came before.
    Frame(*c.shield, true);
    Frame(*c.shield, false);
    EXPECT_EQ(collision.entity, nullptr) << "lowered with its activation";
  }
  {
    // Gone while up: its collider goes with it.
    Held<gmGizmiteAbilityReflectionShield> shield;
    // Raised and left up on purpose: the end of this scope destroys the shield with its collider
    // in place.
    Frame(shield, true);
    EXPECT_NE(shield.GetCollision().entity, nullptr);
  }
  {
    // Raised again over the same place after the last one went: no entity was left behind on it.
    Held<gmGizmiteAbilityReflectionShield> shield;
    Frame(shield, true);
    EXPECT_NE(shield.GetCollision().entity, nullptr);
  }
}

TEST_F(Armour, WithoutItsMaterialARaisedShieldHasNoCollider) {
  // The world runs but has no materials, so the missing material is the only reason for the
  // missing collider.
  ts::CollisionWorld world;
  Held<gmGizmiteAbilityReflectionShield> shield;
  Frame(shield, true);
  EXPECT_TRUE(shield.IsRaised());
  EXPECT_EQ(shield.GetCollision().entity, nullptr);
}

TEST_F(Armour, TheEnergyShieldFacesAHitForOneSecond) {
  Held<gmGizmiteAbilityVitrionShield> shield;
  Frame(shield, true);
  // A hit from +Y needs a quarter turn, so facing it cannot be mistaken for the unturned
  // orientation the block returns to.
  gmDamageDetails hit = Hit(10.0f, 0x10, 28, mlVector3D(0.0f, 5.0f, 0.0f));
  shield.ModifyDamage(hit);
  EXPECT_FLOAT_EQ(shield.GetDirectionTimer(), 1.0f);
  const gmGizmiteShieldEffectBlock& block = gmGizmiteShieldEffectBlock::Get();
  int facingFrames = 0;
  // The block follows every frame, activated or not.
  for (int i = 0; i < 20; ++i) {
    // Called directly instead of through Frame, so the button and the activation play no part in
    // the timer running down.
    shield.PassiveUpdate(data, 0.1f);
    // The block faces the hit (towards +Y) while the timer runs.
    const mlQuaternion facing = mlLookAtConstrainedToZ(mlVector3D(0.0f, 1.0f, 0.0f));
    // Both facings are turns about Z, so w and z are enough to tell them apart: about 0.707 each
    // when facing the hit, 1 and 0 when unturned.
    if (std::fabs(block.orientation->w - facing.w) < 1e-5f && std::fabs(block.orientation->z - facing.z) < 1e-5f)
      ++facingFrames;
  }
  // The timer of 1 second lasts ten steps of 0.1. The other ten leave the block unturned, which
  // the next check confirms with w at 1.
  EXPECT_EQ(facingFrames, 10);
  EXPECT_FLOAT_EQ(block.orientation->w, 1.0f);
  // Intensity falls back to its floor of 0.1.
  EXPECT_FLOAT_EQ(block.impactIntensity, 0.1f);
}

TEST_F(Armour, TheBallisticScreenSitsAboveTheRobotAtItsScale) {
  Held<gmGizmiteAbilityBallisticShield> screen;
  // No robot: no offset, scale 1.
  EXPECT_FLOAT_EQ(screen.GetScale(), 1.0f);
  // Below the floor of 0.1 that the other shields keep. Ending at 0 shows that the screen's own
  // floor is lower.
  gmGizmiteShieldEffectBlock::Get().impactIntensity = 0.05f;
  screen.PassiveUpdate(data, 0.1f);
  EXPECT_FLOAT_EQ(gmGizmiteShieldEffectBlock::Get().impactIntensity, 0.0f);
  EXPECT_FLOAT_EQ(gmGizmiteShieldEffectBlock::Get().scale->x, 1.0f);
  Held<gmGizmiteAbilityReflectionShield> reflection;
  reflection.PassiveUpdate(data, 0.1f);
  EXPECT_FLOAT_EQ(reflection.GetSphereCentre().z, 5.0f);
  // The block still holds the 0 left by the screen, so the reflection shield lifts it up to its
  // floor as well as stopping there.
  EXPECT_FLOAT_EQ(gmGizmiteShieldEffectBlock::Get().impactIntensity, 0.1f);
}

}  // namespace gizmiteArmorTest
