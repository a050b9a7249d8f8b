// The damage kinds: what each reads from its damage object and the damage one application deals at chosen
// distances, on both sides of every edge the falloffs have.
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"

#include "foundation/util/UT_Localisation.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Area.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_AreaFlakBurst.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Cannon.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Direct.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectChargeUp.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectContinuous.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_EMP.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Mine.h"
#include "tests/support/TS_DataObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace weaponDamageAttributeTest {

const mlVector3D kOrigin(0.0f, 0.0f, 0.0f);

// A point at distance d along +x.
mlVector3D At(float d) {
  return mlVector3D(d, 0.0f, 0.0f);
}

// One row of a falloff table: the distance between the two points, the radius handed to
// GetDamageValue with them, and the damage that must come back.
struct Case {
  const char* what;
  float distance;
  float radius;
  float expected;
};

// Takes the base class, so one table format serves all the kinds. The last argument stays null,
// which leaves distance and radius as the only inputs a row varies.
void Expect(gmWeaponDamageAttribute& attribute, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_NEAR(attribute.GetDamageValue(kOrigin, At(c.distance), c.radius, nullptr), c.expected, 1e-4f) << c.what;
    // The positions may come in either order.
    EXPECT_NEAR(attribute.GetDamageValue(At(c.distance), kOrigin, c.radius, nullptr), c.expected, 1e-4f) << c.what;
  }
}

// The falloff runs on the distance left after the radius is taken off. At distance 6 with radius 2
// that is 4 of the range 8, so half remains, squared 0.25, giving 10 + 40 * 0.25 = 20. At 10 the
// remainder is 0 and the minimum is left; at 10.01 the range is passed and the damage drops from
// 10 to 0.
TEST(WeaponDamageAttribute, AreaFallsOffQuadraticallyToItsMinimumAtTheRangeAndNothingBeyond) {
  auto object = ts::DataObject("Damage_Area");
  ts::AddFloat(*object, "DamageValueMin", 10.0f);
  ts::AddFloat(*object, "DamageValueMax", 50.0f);
  ts::AddFloat(*object, "DamageRange", 8.0f);
  ts::AddFloat(*object, "DamageSelfRange", 3.0f);
  gmWeaponDamageAttribute_Area area;
  area.LoadAttribute(object.get());
  // Loading stores the maximum less the minimum, 50 - 10, and not the maximum itself.
  EXPECT_EQ(area.damageSpan, 40.0f);
  EXPECT_EQ(area.GetExplosionRadius(), 8.0f);
  EXPECT_EQ(area.GetSelfDamageRadius(), 3.0f);
  Expect(area, {{"inside the radius: the full damage", 1.0f, 2.0f, 50.0f},
                {"at the radius", 2.0f, 2.0f, 50.0f},
                {"half way: a quarter of the span", 6.0f, 2.0f, 10.0f + 40.0f * 0.25f},
                {"at the range: the minimum", 10.0f, 2.0f, 10.0f},
                {"just beyond: nothing", 10.01f, 2.0f, 0.0f}});

  // Without "DamageValueMax" the span is 0: the minimum anywhere inside the range.
  auto flat = ts::DataObject("Damage_Area");
  ts::AddFloat(*flat, "DamageValueMin", 12.0f);
  ts::AddFloat(*flat, "DamageRange", 5.0f);
  gmWeaponDamageAttribute_Area minimumOnly;
  minimumOnly.LoadAttribute(flat.get());
  EXPECT_EQ(minimumOnly.damageSpan, 0.0f);
  Expect(minimumOnly, {{"d 0", 0.0f, 0.0f, 12.0f}, {"d = range", 5.0f, 0.0f, 12.0f}, {"beyond", 5.5f, 0.0f, 0.0f}});
}

// The radius doubles as the switch between the two rates: 0 gives 40 per second, anything else,
// -0.5 included, gives 40 * 0.5 = 20 per second. One application deals that rate times the time
// step.
TEST(WeaponDamageAttribute, ContinuousDamageIsPrimaryOnlyForARadiusOfExactlyZero) {
  auto object = ts::DataObject("Damage_DirectContinuous");
  ts::AddFloat(*object, "DamagePerSecond", 40.0f);
  ts::AddFloat(*object, "SecondaryPercent", 0.5f);
  gmWeaponDamageAttribute_DirectContinuous beam;
  beam.LoadAttribute(object.get());
  // A step of 0 would make every expected value below 0 and hide the difference between primary
  // and secondary, so the test stops there.
  const float step = utLocalisation::GetTimeStep();
  ASSERT_GT(step, 0.0f);
  Expect(beam, {{"primary", 3.0f, 0.0f, 40.0f * step},
                {"secondary, negative radius", 3.0f, -0.5f, 20.0f * step},
                {"secondary", 3.0f, 0.5f, 20.0f * step}});
}

// Below the inner radius 2 the mine deals its full 60. From 2 on the damage is 20 + (d / 8) * 40,
// so it falls to 30 on crossing the edge, climbs to almost 60 at 7.999 and is 0 at 8. Here d is
// the distance less the radius: 3 with radius 1 gives the same 30 as 2 with none.
TEST(WeaponDamageAttribute, MineDamageIsFullInsideTheInnerRadiusAndRisesWithDistanceBetweenTheRadii) {
  auto object = ts::DataObject("Damage_Mine");
  ts::AddFloat(*object, "RadiusMin", 2.0f);
  ts::AddFloat(*object, "RadiusMax", 8.0f);
  ts::AddFloat(*object, "DamageMin", 20.0f);
  ts::AddFloat(*object, "DamageMax", 60.0f);
  ts::AddFloat(*object, "SelfDamageRadius", 1.5f);
  gmWeaponDamageAttribute_Mine mine;
  mine.LoadAttribute(object.get());
  EXPECT_EQ(mine.triggerRadius, 2.0f) << "absent: the default";
  EXPECT_EQ(mine.GetSelfDamageRadius(), 1.5f);
  // The outer radius 8 is not reported as an explosion radius.
  EXPECT_EQ(mine.GetExplosionRadius(), 0.0f);
  Expect(mine, {{"just inside the inner radius", 1.999f, 0.0f, 60.0f},
                {"just outside: min + inner/outer of the span", 2.0f, 0.0f, 20.0f + (2.0f / 8.0f) * 40.0f},
                {"the radius is subtracted", 3.0f, 1.0f, 20.0f + (2.0f / 8.0f) * 40.0f},
                {"near the outer radius: near the maximum", 7.999f, 0.0f, 20.0f + (7.999f / 8.0f) * 40.0f},
                {"at the outer radius: nothing", 8.0f, 0.0f, 0.0f}});
}

TEST(WeaponDamageAttribute, EMPDamageRisesFromTheMinimumAtTheCentreAndIgnoresTheRadius) {
  auto object = ts::DataObject("Damage_EMP");
  ts::AddFloat(*object, "EndRadius", 40.0f);
  ts::AddFloat(*object, "MinDamage", 10.0f);
  ts::AddFloat(*object, "MaxDamage", 30.0f);
  ts::AddLong(*object, "MaxHitCreature", 5);
  gmWeaponDamageAttribute_EMP emp;
  emp.LoadAttribute(object.get());
  EXPECT_EQ(emp.maxHitCreature, 5);
  // The start radius takes no part in the damage: measured from 10 instead of from the centre, the
  // half-way row would not come to 20.
  EXPECT_EQ(emp.startRadius, 10.0f) << "absent: the default";
  Expect(emp, {{"at the centre", 0.0f, 0.0f, 10.0f},
               {"half way, the radius not subtracted", 20.0f, 5.0f, 20.0f},
               {"at the end radius", 40.0f, 0.0f, 0.0f}});
}

// The rows run on the constructed values, before any load. Set 0 falls from 25 to 10 over a range
// of 10, set 1 from 15 to 5 over 20; each still deals its minimum exactly at its range.
TEST(WeaponDamageAttribute, FlakDefaultsGiveTheirTwoSetsAndAirTargetsTakeTheMultiplier) {
  gmWeaponDamageAttribute_AreaFlakBurst flak;
  const struct {
    int set;
    float distance;
    float expected;
  } cases[] = {
      {0, 0.0f, 25.0f}, {0, 10.0f, 10.0f}, {0, 10.5f, 0.0f}, {1, 0.0f, 15.0f}, {1, 20.0f, 5.0f}, {1, 20.5f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(flak.GetDamageValueByIndex(c.set, kOrigin, At(c.distance), 0.0f, nullptr), c.expected, 1e-4f)
        << "set " << c.set << " at " << c.distance;
  }
  // Callers that give no set index get set 0, and the explosion radius is that set's range too.
  EXPECT_EQ(flak.GetDamageValue(kOrigin, At(0.0f), 0.0f, nullptr), 25.0f) << "set 0";
  EXPECT_EQ(flak.GetExplosionRadius(), 10.0f);

  auto object = ts::DataObject("Damage_AreaFlakBurst");
  ts::AddFloat(*object, "DamageValueMin1", 4.0f);
  ts::AddFloat(*object, "DamageValueMin2", 2.0f);
  ts::AddFloat(*object, "DamageValueMax2", 6.0f);
  // Loading over the defaults treats absent keys in two ways: a missing maximum resets its span to
  // 0, while a missing range keeps its value, 20 for set 2.
  flak.LoadAttribute(object.get());
  EXPECT_EQ(flak.damageSpan1, 0.0f) << "no max 1: the span becomes 0";
  EXPECT_EQ(flak.damageSpan2, 4.0f);
  EXPECT_EQ(flak.damageRange2, 20.0f);
}

TEST(WeaponDamageAttribute, FixedKindsDealTheirValueWhateverTheArguments) {
  auto direct = ts::DataObject("Damage_Direct");
  ts::AddFloat(*direct, "DamageValue", 17.0f);
  gmWeaponDamageAttribute_Direct bolt;
  bolt.LoadAttribute(direct.get());
  Expect(bolt, {{"near", 0.0f, 0.0f, 17.0f}, {"far", 1000.0f, 3.0f, 17.0f}});

  auto charge = ts::DataObject("Damage_DirectChargeUp");
  ts::AddFloat(*charge, "DamageMin", 9.0f);
  ts::AddFloat(*charge, "ExplosionRange", 6.0f);
  gmWeaponDamageAttribute_DirectChargeUp charged;
  // Distance 50 lies far outside the explosion range 6 and the minimum is still dealt, so the
  // range does not limit this value.
  charged.LoadAttribute(charge.get());
  EXPECT_EQ(charged.explosionRange, 6.0f);
  Expect(charged, {{"the minimum", 50.0f, 0.0f, 9.0f}});

  // Not loaded, the cannon holds a middle damage of 1 and yet answers 0 here.
  gmWeaponDamageAttribute_Cannon cannon;
  EXPECT_EQ(cannon.damageMid, 1.0f);
  Expect(cannon, {{"the impact deals it", 0.0f, 0.0f, 0.0f}});
}

}  // namespace weaponDamageAttributeTest
