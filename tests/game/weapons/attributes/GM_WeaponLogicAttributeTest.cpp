// The logic kinds: what each reads from its logic object, the two values computed when loading (the twist
// rocket's squared proximity, the homing missile's radians), the range multiplier, and the launcher's
// sub-attributes and range.
#include "game/weapons/GM_WeaponLogicAttribute.h"

#include "game/weapons/attributes/GM_WeaponDamageAttribute_Direct.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_HomingMissile.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Launcher.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_RibbonBeam.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightRocket.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_TwistRocket.h"
#include "tests/support/TS_DataObjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace weaponLogicAttributeTest {

// Code that compares against this field must use a squared distance. A read 20 becomes 400, and an
// object without the key gives 10000, the square of 100, so both ways of filling the field end in
// the same unit.
TEST(WeaponLogicAttribute, TheTwistRocketHoldsItsProximityRangeSquaredReadOrNot) {
  auto object = ts::DataObject("Logic_TwistRocket");
  ts::AddFloat(*object, "ProximityRange", 20.0f);
  gmWeaponLogicAttribute_TwistRocket read;
  read.LoadAttribute(object.get());
  EXPECT_EQ(read.proximityRange, 400.0f);

  auto empty = ts::DataObject("Logic_TwistRocket");
  gmWeaponLogicAttribute_TwistRocket absent;
  absent.LoadAttribute(empty.get());
  EXPECT_EQ(absent.proximityRange, 10000.0f);
}

// The keys are in degrees: 90 * pi / 180 = 1.5707964. The low turn has no key here and keeps
// 0.0872665, which is 5 degrees in radians; converting it again on load would shrink it to about
// 0.0015.
TEST(WeaponLogicAttribute, HomingTurnsAreReadInDegreesAndHeldInRadians) {
  auto object = ts::DataObject("Logic_HomingMissile");
  ts::AddFloat(*object, "TurnDegree", 90.0f);
  ts::AddFloat(*object, "HiTurnDegree", 180.0f);
  gmWeaponLogicAttribute_HomingMissile homing;
  homing.LoadAttribute(object.get());
  EXPECT_FLOAT_EQ(homing.turnDegree, 1.5707964f);
  EXPECT_FLOAT_EQ(homing.hiTurnDegree, 3.1415927f);
  EXPECT_FLOAT_EQ(homing.loTurnDegree, 0.0872665f) << "absent: the default, already in radians";
}

// All five kinds load the same object, so a difference between them comes from which keys each
// reads and which getters it answers. Setting 1.5 twice tells replacing from accumulating: 200 *
// 1.5 = 300, where accumulating would give 450.
TEST(WeaponLogicAttribute, EachRangedKindScalesItsTravelDistanceByTheMultiplierItWasLastGiven) {
  auto object = ts::DataObject("Logic");
  ts::AddFloat(*object, "MaxTravelDistance", 200.0f);
  ts::AddFloat(*object, "StartingSpeed", 30.0f);
  ts::AddFloat(*object, "StartingAcceleration", 5.0f);
  gmWeaponLogicAttribute_StraightProjectile projectile;
  gmWeaponLogicAttribute_StraightRocket rocket;
  gmWeaponLogicAttribute_TwistRocket twist;
  gmWeaponLogicAttribute_HomingMissile homing;
  gmWeaponLogicAttribute_Beam beam;
  for (gmWeaponLogicAttribute* kind :
       std::initializer_list<gmWeaponLogicAttribute*>{&projectile, &rocket, &twist, &homing, &beam}) {
    // The calls go through the base pointer, as the game's callers may hold any kind, so each kind
    // must answer by its own override.
    kind->LoadAttribute(object.get());
    EXPECT_EQ(kind->GetRange(), 200.0f);
    kind->SetWeaponRangeMultiplier(1.5f);
    kind->SetWeaponRangeMultiplier(1.5f);
    EXPECT_EQ(kind->GetRange(), 300.0f) << "replaced, not multiplied";
  }
  EXPECT_EQ(projectile.GetStartVelocity(), 30.0f);
  EXPECT_EQ(projectile.GetAcceleration(), 5.0f);
  // The object has no key for the top speed, so this is the default.
  EXPECT_EQ(projectile.GetMaxVelocity(), 1000.0f);
  EXPECT_EQ(rocket.GetStartVelocity(), 0.0f) << "only the straight projectile answers its speeds";
  EXPECT_EQ(rocket.acceleration, 100.0f) << "the rocket reads \"Acceleration\", not \"StartingAcceleration\"";

  gmWeaponLogicAttribute_RibbonBeam ribbon;
  ribbon.SetWeaponRangeMultiplier(0.5f);
  EXPECT_EQ(ribbon.GetRange(), 200.0f);
  // The base class itself has no range: it answers 0 although the object holds a travel distance
  // of 200 and a multiplier is set.
  gmWeaponLogicAttribute plain;
  plain.LoadAttribute(object.get());
  plain.SetWeaponRangeMultiplier(2.0f);
  EXPECT_EQ(plain.GetRange(), 0.0f);
}

// The range is the larger of the two slots, an empty slot counting as 1. So 30 and 50 give 50, a
// lone 0.5 is raised to 1 by the empty slot beside it, and two empty slots still give 1.
TEST(WeaponLogicAttribute, ALauncherReachesAsFarAsItsFarthestSubLogicAMissingOneCountingOne) {
  const auto Projectile = [](float distance) {
    // The distance is written straight into the field, so these cases do not depend on loading.
    auto* logic = new gmWeaponLogicAttribute_StraightProjectile;
    logic->maxTravelDistance = distance;
    return logic;
  };
  const struct {
    float first;  // < 0: no sub-logic
    float second;
    float range;
  } cases[] = {
      {80.0f, -1.0f, 80.0f}, {0.5f, -1.0f, 1.0f}, {-1.0f, -1.0f, 1.0f}, {30.0f, 50.0f, 50.0f}, {-1.0f, 0.25f, 1.0f}};
  for (const auto& c : cases) {
    gmWeaponLogicAttribute_Launcher launcher;
    if (c.first >= 0.0f) launcher.SetLogic(0, Projectile(c.first));
    if (c.second >= 0.0f) launcher.SetLogic(1, Projectile(c.second));
    EXPECT_EQ(launcher.GetRange(), c.range) << c.first << " and " << c.second;
  }

  gmWeaponLogicAttribute_Launcher launcher;
  launcher.SetLogic(0, Projectile(80.0f));
  // Slot 1 is empty at this point, so passing the multiplier on has to cope with a missing
  // sub-logic.
  launcher.SetWeaponRangeMultiplier(2.0f);
  EXPECT_EQ(launcher.GetRange(), 160.0f) << "the multiplier goes to the sub-logics";
  gmWeaponLogicAttribute_StraightProjectile outside;
  // The refused logic is a local variable. The launcher must not keep it, and reading an index out
  // of bounds gives null instead of touching memory past the two slots.
  launcher.SetLogic(2, &outside);
  launcher.SetLogic(-1, &outside);
  EXPECT_EQ(launcher.GetLogic(2), nullptr);
  EXPECT_EQ(launcher.GetDamage(-1), nullptr);
  EXPECT_EQ(launcher.GetLogic(1), nullptr) << "an index outside 0 and 1 changes nothing";
}

// Loading fills the sub-attributes that are already in place and creates none: Logic2 is linked,
// yet slot 1 stays null because nothing was set there. A sub-attribute that is in place but whose
// link is empty, as for Damage2, is left as constructed.
TEST(WeaponLogicAttribute, ALauncherReadsItsSubObjectsThroughItsOwnLinks) {
  auto first = ts::DataObject("Logic_Projectile");
  ts::AddFloat(*first, "MaxTravelDistance", 90.0f);
  auto damage = ts::DataObject("Damage_Direct");
  ts::AddFloat(*damage, "DamageValue", 35.0f);
  auto object = ts::DataObject("Logic_Launcher");
  ts::AddFloat(*object, "Duration", 3.0f);
  ts::AddFloat(*object, "Radius", 8.0f);
  ts::AddLink(*object, "Logic1", first.get());
  ts::AddLink(*object, "Logic2", first.get());
  ts::AddLink(*object, "Damage1", damage.get());
  ts::AddLink(*object, "Damage2", nullptr);

  gmWeaponLogicAttribute_Launcher launcher;
  // The sub-attributes must be set before LoadAttribute, since it loads into the ones it finds.
  launcher.SetLogic(0, new gmWeaponLogicAttribute_StraightProjectile);
  launcher.SetDamage(0, new gmWeaponDamageAttribute_Direct);
  launcher.SetDamage(1, new gmWeaponDamageAttribute_Direct);
  launcher.LoadAttribute(object.get());
  EXPECT_EQ(launcher.duration, 3.0f);
  EXPECT_EQ(launcher.radius, 8.0f);
  EXPECT_EQ(launcher.GetLogic(0)->GetRange(), 90.0f);
  EXPECT_EQ(launcher.GetLogic(1), nullptr) << "a sub-logic the type does not have ignores its key";
  // The getter returns the base type; the cast is valid because this test put a direct damage into
  // both slots.
  EXPECT_EQ(static_cast<gmWeaponDamageAttribute_Direct*>(launcher.GetDamage(0))->damageValue, 35.0f);
  EXPECT_EQ(static_cast<gmWeaponDamageAttribute_Direct*>(launcher.GetDamage(1))->damageValue, 0.0f)
      << "an empty link keeps the defaults";
}

}  // namespace weaponLogicAttributeTest
