// The damage record: its defaults, and the five ways a hit becomes one: a projectile's weapon rates it and
// names the attacker, the struck hit location's body part comes from the event, a sniper rifle's head shot
// deals ten times, and the blow points from the shooter to the victim.
#include "game/actors/GM_DamageDetails.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "tests/game/weapons/TS_DamageVictims.h"

#include <gtest/gtest.h>

#include <cmath>

namespace damageDetailsTest {

using WT = gmWeaponTypes;
using tsDamage::Object;
using tsDamage::Shot;
using tsDamage::Victim;

// Compares each component within 1e-5, since a normalised direction such as 0.6, 0.8 need not be
// exact in float.
void ExpectVector(const mlVector3D& v, const mlVector3D& expected, const char* what) {
  EXPECT_NEAR(v.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(v.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(v.z, expected.z, 1e-5f) << what;
}

// These defaults matter later on: weapon type -1 and direction (1, 0, 0) are what a record keeps
// when nothing fills them in.
TEST(DamageDetails, ADefaultRecordIsAPlainHitOfNoWeaponAlongX) {
  const gmDamageDetails d;
  EXPECT_EQ(d.hitType, 0x1);
  EXPECT_EQ(d.weaponType, -1);
  ExpectVector(d.direction, mlVector3D(1.0f, 0.0f, 0.0f), "direction");
  EXPECT_EQ(d.attacker, nullptr);
  EXPECT_EQ(d.weapon, nullptr);
  EXPECT_EQ(d.victim, nullptr);
  EXPECT_EQ(d.weaponOwner, nullptr);
  EXPECT_EQ(d.bodyPart, 0);
  EXPECT_EQ(d.hitLocationData, nullptr);
  EXPECT_EQ(d.attackValue, 0);
  ExpectVector(d.position, mlVector3DZero, "position");
  ExpectVector(d.secondVector, mlVector3DZero, "second vector");
  EXPECT_EQ(d.amount, 0.0f);
  EXPECT_EQ(d.pushStrength, 0.0f);
}

// An event that struck a hit location of the given body part through a material of the given type bits.
class StruckLocation {
 public:
  // The event points at the material and location beside it in the same object, so a copy would
  // still refer to the original's members. The address of dataWord serves as a recognisable
  // hit-location pointer.
  StruckLocation(int materialBits, std::int32_t bodyPart) : location(nullptr, nullptr, bodyPart, 1.0f) {
    material.typeAttributes = materialBits;
    location.userData = &dataWord;
    event.material = &material;
    event.subEntityThat = &location;
  }
  int dataWord = 0;
  plCollisionMaterial material;
  gmHitLocationCollisionSubEntity location;
  plCollisionEvent event;
};

// The shot's damage attribute rates each hit at 7, so 70 marks the tenfold head shot. The head is
// tested as a bit: part 0x14 holds 0x10 as well as 0x4 and still counts. Material bits 0x20 and
// 0x40 let the location be read, while 0x8 does not, which leaves part 0 and the plain 7. The form
// that is handed its body part records the head but does not multiply.
TEST(DamageDetails, AProjectileIsRatedByItsWeaponAndTheHeadRuleIsTheSniperRiflesOnly) {
  struct Case {
    const char* what;
    WT::WeaponType type;
    int materialBits;
    std::int32_t bodyPart;
    bool knownLocation;  // the beams' form, given the location
    std::int32_t expectedPart;
    float expectedAmount;
  };
  const Case cases[] = {
      {"sniper rifle, head", WT::WeaponType_SniperRifle, 0x20, 0x10, false, 0x10, 70.0f},
      {"sniper rifle, head and more", WT::WeaponType_SniperRifle, 0x40, 0x14, false, 0x14, 70.0f},
      {"sniper rifle, body", WT::WeaponType_SniperRifle, 0x20, 0x4, false, 0x4, 7.0f},
      {"SniperJS, head", WT::WeaponType_SniperJS, 0x20, 0x10, false, 0x10, 7.0f},
      {"machine gun, head", WT::WeaponType_MachineGun1, 0x20, 0x10, false, 0x10, 7.0f},
      {"sniper rifle, a body volume that is no hit location", WT::WeaponType_SniperRifle, 0x8, 0x10, false, 0, 7.0f},
      {"sniper rifle, head given by a beam", WT::WeaponType_SniperRifle, 0x20, 0x10, true, 0x10, 7.0f},
  };
  for (const Case& c : cases) {
    Victim shooter(0x2, mlVector3D(0.0f, 0.0f, 0.0f));
    Victim victim(0x400, mlVector3D(10.0f, 0.0f, 0.0f));
    Shot shot(WT::HitType_Sniper, c.type, &shooter);
    StruckLocation struck(c.materialBits, c.bodyPart);
    const mlVector3D a(9.0f, 0.0f, 1.0f), b(1.0f, 2.0f, 3.0f);
    // Both forms must fill the record alike; they differ in where the body part comes from and in
    // the head rule.
    if (c.knownLocation)
      gmDamageDetails::Apply(&shot.projectile, a, b, 0.5f, c.bodyPart, &struck.dataWord, &victim);
    else
      gmDamageDetails::Apply(struck.event, &shot.projectile, a, b, 0.5f, &victim);
    ASSERT_EQ(victim.hits.size(), 1u) << c.what;
    const gmDamageDetails& d = victim.hits[0];
    EXPECT_EQ(d.amount, c.expectedAmount) << c.what;
    EXPECT_EQ(d.bodyPart, c.expectedPart) << c.what;
    // The data pointer goes with the body part: where no part was read, it stays null.
    EXPECT_EQ(d.hitLocationData, c.expectedPart != 0 ? &struck.dataWord : nullptr) << c.what;
    EXPECT_EQ(d.weapon, &shot.weapon) << c.what;
    EXPECT_EQ(d.attacker, &shooter) << c.what;
    EXPECT_EQ(d.victim, &victim) << c.what;
    EXPECT_EQ(d.hitType, static_cast<int>(WT::HitType_Sniper)) << c.what;
    EXPECT_EQ(d.weaponType, static_cast<int>(c.type)) << c.what;
    ExpectVector(d.position, a, c.what);
    // The second point b goes to the damage attribute only; the record's second vector stays zero.
    ExpectVector(d.secondVector, mlVector3DZero, c.what);
    EXPECT_EQ(d.attackValue, 0) << c.what;
    EXPECT_EQ(d.pushStrength, 0.0f) << c.what;
    // The attribute is asked with both points, the charge and the victim.
    ASSERT_EQ(shot.damage.asked.size(), 1u) << c.what;
    ExpectVector(shot.damage.asked[0].first, a, c.what);
    ExpectVector(shot.damage.asked[0].second, b, c.what);
    EXPECT_EQ(shot.damage.asked[0].radius, 0.5f) << c.what;
    EXPECT_EQ(shot.damage.asked[0].creature, &victim) << c.what;
  }
}

// The direction is victim minus shooter, normalised: from (0, 0, 0) to (3, 4, 0) the length is 5,
// giving (0.6, 0.8, 0). With both at one point there is no length to divide by, and with no owner
// there is no start, so the default (1, 0, 0) stands.
TEST(DamageDetails, AProjectileHitPointsFromTheShooterToTheVictimWhateverItsPath) {
  struct Case {
    const char* what;
    mlVector3D shooter;
    mlVector3D victim;
    bool owned;
    mlVector3D expected;
  };
  const Case cases[] = {
      {"shooter behind the struck point", mlVector3D(0, 0, 0), mlVector3D(3, 4, 0), true, mlVector3D(0.6f, 0.8f, 0)},
      {"shooter above", mlVector3D(1, 1, 10), mlVector3D(1, 1, 5), true, mlVector3D(0, 0, -1)},
      {"shooter and victim at one point", mlVector3D(2, 2, 2), mlVector3D(2, 2, 2), true, mlVector3D(1, 0, 0)},
      {"a weapon of no owner", mlVector3D(0, 0, 0), mlVector3D(0, 5, 0), false, mlVector3D(1, 0, 0)},
  };
  for (const Case& c : cases) {
    Victim shooter(0x2, c.shooter);
    Victim victim(0x400, c.victim);
    Shot shot(WT::HitType_Bullet, WT::WeaponType_MachineGun1, c.owned ? &shooter : nullptr);
    // A default event has no struck location, so the body part must come out as 0.
    const plCollisionEvent event;
    // The projectile arrives from the side: its own points say nothing of the direction.
    gmDamageDetails::Apply(event, &shot.projectile, mlVector3D(-7, 3, 1), mlVector3D(9, 9, 9), 1.0f, &victim);
    // The same hit through the form given its location, with part 0 and no data, so the loop below
    // checks both forms against one expectation.
    gmDamageDetails::Apply(&shot.projectile, mlVector3D(-7, 3, 1), mlVector3D(9, 9, 9), 1.0f, 0, nullptr, &victim);
    ASSERT_EQ(victim.hits.size(), 2u) << c.what;
    for (const gmDamageDetails& d : victim.hits) {
      ExpectVector(d.direction, c.expected, c.what);
      EXPECT_EQ(d.bodyPart, 0) << c.what << ": no hit location struck";
      EXPECT_EQ(d.attacker, c.owned ? &shooter : nullptr) << c.what;
    }
  }
}

TEST(DamageDetails, TheIncidentalAndExplicitFormsFillWhatTheyAreGivenAndLeaveTheDirection) {
  Victim attacker(0x2, mlVector3D(0, 0, 0));
  Victim victim(0x400, mlVector3D(0, 9, 0));
  // Attacker, victim and crate lie along y, so a worked-out direction would be (0, 1, 0) or (0,
  // -1, 0) and could not be mistaken for the default along x.
  Object crate(mlVector3D(0, -9, 0));
  // A head location under a material that lets it be read, so a part of 0 on the crate comes from
  // the form used, not from the event.
  StruckLocation struck(0x40, 0x10);
  const mlVector3D at(1.0f, 2.0f, 3.0f);

  gmDamageDetails::Apply(struck.event, at, WT::WeaponType_Cannon, WT::HitType_Crash, 12.5f, &attacker, &victim);
  gmDamageDetails::ApplyIncidental(struck.event, at, WT::WeaponType_Cannon, WT::HitType_Crash, 12.5f, &attacker,
                                   &crate);
  ASSERT_EQ(victim.hits.size(), 1u);
  ASSERT_EQ(crate.hits.size(), 1u);
  for (const gmDamageDetails* d : {&victim.hits[0], &crate.hits[0]}) {
    EXPECT_EQ(d->attacker, &attacker);
    EXPECT_EQ(d->weapon, nullptr);
    EXPECT_EQ(d->hitType, static_cast<int>(WT::HitType_Crash));
    EXPECT_EQ(d->weaponType, static_cast<int>(WT::WeaponType_Cannon));
    EXPECT_EQ(d->amount, 12.5f) << "no head rule without a projectile";
    ExpectVector(d->position, at, "position");
    ExpectVector(d->direction, mlVector3D(1, 0, 0), "no direction is worked out");
  }
  EXPECT_EQ(victim.hits[0].victim, &victim);
  EXPECT_EQ(victim.hits[0].bodyPart, 0x10) << "the creature form reads the struck location";
  EXPECT_EQ(crate.hits[0].victim, &crate);
  EXPECT_EQ(crate.hits[0].bodyPart, 0) << "the object form does not read the event";

  // A projectile's damage to an object: rated without a victim, no direction.
  Shot shot(WT::HitType_Explosion, WT::WeaponType_RocketLauncher1, &attacker);
  // The same event and attacker, now with a projectile: the amount comes from the weapon's
  // attribute instead of from the caller.
  gmDamageDetails::ApplyIncidental(struck.event, &shot.projectile, at, crate.at, 3.0f, &crate);
  ASSERT_EQ(crate.hits.size(), 2u);
  EXPECT_EQ(crate.hits[1].amount, 7.0f);
  EXPECT_EQ(crate.hits[1].bodyPart, 0);
  EXPECT_EQ(crate.hits[1].attacker, &attacker);
  ExpectVector(crate.hits[1].direction, mlVector3D(1, 0, 0), "object");
  ASSERT_EQ(shot.damage.asked.size(), 1u);
  // The attribute is asked with a null creature, so it has to cope with having no victim to rate
  // against.
  EXPECT_EQ(shot.damage.asked[0].creature, nullptr);
}

// Dealing nothing still delivers a record: the victim gets two hits of amount 0, each holding
// whatever could be found out about the weapon.
TEST(DamageDetails, AProjectileWithoutAWeaponManagerOrDamageDealsNothingAndNoTargetTakesNothing) {
  Victim victim(0x400, mlVector3D(0, 9, 0));
  const plCollisionEvent event;
  gmWeaponProjectileBase2 stray;  // no weapon at all
  gmDamageDetails::Apply(event, &stray, mlVector3DZero, mlVector3DZero, 1.0f, &victim);
  gmWeaponBase2 loose;  // a weapon without a manager
  gmWeaponProjectileBase2 shot;
  shot.SetWeapon(&loose);
  gmDamageDetails::Apply(&shot, mlVector3DZero, mlVector3DZero, 1.0f, 0, nullptr, &victim);
  ASSERT_EQ(victim.hits.size(), 2u);
  EXPECT_EQ(victim.hits[0].amount, 0.0f);
  // Without a weapon there is no type to copy, so the default -1 remains.
  EXPECT_EQ(victim.hits[0].weaponType, -1);
  EXPECT_EQ(victim.hits[1].amount, 0.0f);
  // The weapon is recorded even though, lacking a manager, it could not rate the hit.
  EXPECT_EQ(victim.hits[1].weapon, &loose);
  // Null targets and projectiles are refused rather than read.
  gmDamageDetails::Apply(event, &shot, mlVector3DZero, mlVector3DZero, 1.0f, nullptr);
  gmDamageDetails::Apply(event, nullptr, mlVector3DZero, mlVector3DZero, 1.0f, &victim);
  gmDamageDetails::ApplyIncidental(event, mlVector3DZero, WT::WeaponType_Cannon, WT::HitType_Crash, 1.0f, nullptr,
                                   nullptr);
  // Still the two hits from before: the null projectile added none to a valid victim. The two
  // calls with a null target have nowhere to record a hit, so they show only that the call
  // returns.
  EXPECT_EQ(victim.hits.size(), 2u);
}

}  // namespace damageDetailsTest
