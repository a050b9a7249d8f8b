// The manager base and its pools: lending and returning (a second release changes nothing), the frame walk
// that frees ended projectiles and impacts at once, the free counts, the inaccuracy draws, and the weapon
// base's firing and muzzle.
#include "game/weapons/GM_WeaponManagerBase2.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightProjectile.h"
#include "game/weapons/managers/GM_Weapon2Pool.h"
#include "game/weapons/managers/GM_WeaponImpactBase.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"
#include "graphics/scene/GX_SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace weaponManagerBaseTest {

// A projectile whose flight ends at the update its script says, noting each update with the manager's free
// count at that moment.
class ScriptedProjectile : public gmWeaponProjectileBase2 {
 public:
  ScriptedProjectile(int id, std::vector<std::string>& log, gmWeaponManagerBase2& manager)
      : m_id(id), m_log(log), m_manager(manager) {}
  // The free count is noted before the result is returned, so an entry shows the releases of
  // projectiles walked earlier and not this one's own. Returning false ends the flight.
  bool Update(float) override {
    m_log.push_back(std::to_string(m_id) + " free " + std::to_string(m_manager.GetFreeProjecitleCount(0)));
    return m_id != endsAt;
  }
  // Resets share the log with updates, so comparing the log after a walk also shows that neither
  // lending nor ending a flight called Reset.
  void Reset() override { m_log.push_back(std::to_string(m_id) + " reset"); }
  // One value shared by all instances, chosen before a walk. The ids used run from 1 to 4, so -1
  // lets none of them end.
  static int endsAt;

 private:
  int m_id;
  std::vector<std::string>& m_log;
  gmWeaponManagerBase2& m_manager;
};
int ScriptedProjectile::endsAt = -1;

// An effect of two updates: frames drops to 1 and Update returns true, then to 0 and it returns
// false. After a Reset a further Update would report the end at once.
class Impact : public gmWeaponImpactBase {
 public:
  bool Update(float) override { return --frames > 0; }
  void Reset() override { frames = -100; }
  int frames = 2;
};

// Count the free list by walking it, so that a cycle shows as a count past the pool's size.
int WalkFreeImpacts(const gmWeaponImpactPool& pool) {
  int count = 0;
  // The bound keeps a cyclic list from hanging the test: the walk gives up at 100, which cannot
  // pass for the 3 expected.
  for (gmWeaponImpactBase* impact = pool.GetFirstFreeImpact(); impact != nullptr && count < 100;
       impact = pool.GetNextImpact(impact))
    ++count;
  return count;
}

TEST(WeaponPools, TheObjectReturnedLastIsLentNextAndASecondReleaseChangesNothing) {
  gmWeaponManagerBase2 manager;
  EXPECT_EQ(manager.ReserveWeapon(), nullptr) << "no pool";
  EXPECT_EQ(manager.ReserveProjectile(), nullptr);
  EXPECT_EQ(manager.GetFreeProjecitleCount(0), 0);
  auto* a = new gmWeaponBase2;
  auto* b = new gmWeaponBase2;
  manager.AddWeapon(a);
  manager.AddWeapon(b);
  EXPECT_EQ(a->GetWeaponManager(), &manager);
  gmWeaponBase2* first = manager.ReserveWeapon();
  gmWeaponBase2* second = manager.ReserveWeapon();
  EXPECT_EQ(manager.ReserveWeapon(), nullptr) << "all lent";
  manager.ReclaimWeapon(first);
  manager.ReclaimWeapon(first);
  EXPECT_EQ(manager.GetFreeCount(), 1) << "released twice, free once";
  EXPECT_EQ(manager.ReserveWeapon(), first);
  // Both weapons are out again at this point. Returning second and then first puts first on top,
  // so the pool must lend them as a stack does.
  manager.ReclaimWeapon(second);
  manager.ReclaimWeapon(first);
  EXPECT_EQ(manager.ReserveWeapon(), first) << "the last returned";
  EXPECT_EQ(manager.ReserveWeapon(), second);

  gmWeaponImpactPool impacts;
  for (int i = 0; i < 3; ++i) impacts.AddImpact(new Impact);
  // One of three is lent and released twice. If the second release linked it again, it would
  // become its own successor and the walk would run to its bound.
  gmWeaponImpactBase* lent = impacts.ReserveImpact();
  impacts.ReleaseImpact(lent);
  impacts.ReleaseImpact(lent);
  EXPECT_EQ(WalkFreeImpacts(impacts), 3) << "no cycle in the free list";
  EXPECT_EQ(impacts.GetFirstActiveImpact(), nullptr);

  gmWeaponProjectile2Pool projectiles;
  for (int i = 0; i < 5; ++i) projectiles.AddProjectile(new gmWeaponProjectileBase2);
  gmWeaponProjectileBase2* shot = projectiles.ReserveProjectile();
  projectiles.ReleaseProjectile(shot);
  projectiles.ReleaseProjectile(shot);
  // Five projectiles are free. A positive limit caps the answer, so 2 gives 2 and 9 gives 5, while
  // 0 or a negative limit asks for the full count.
  const struct {
    int limit;
    int count;
  } counts[] = {{2, 2}, {0, 5}, {-1, 5}, {9, 5}, {1, 1}};
  for (const auto& c : counts) EXPECT_EQ(projectiles.GetFreeProjectileCount(c.limit), c.count) << c.limit;
}

TEST(WeaponPools, AProjectileEndingMidWalkIsFreeBeforeTheNextUpdatesAndEveryOtherIsVisitedOnce) {
  // The ending projectile stands at the head, in the middle or at the tail of the active list, the
  // places where unlinking during the walk differs.
  for (int ending : {1, 2, 3}) {
    SCOPED_TRACE(ending);
    gmWeaponManagerBase2 manager;
    std::vector<std::string> log;
    manager.CreatePools(false, true, true);
    for (int id = 1; id <= 4; ++id) manager.AddProjectile(new ScriptedProjectile(id, log, manager));
    // Lent 4, 3, 2: the active list runs 2, 3, 4 (the last lent at its head).
    for (int i = 0; i < 3; ++i) ASSERT_NE(manager.ReserveProjectile(), nullptr);
    ScriptedProjectile::endsAt = ending + 1;
    manager.Update(0.1f);
    std::vector<std::string> expected;
    int free = 1;
    for (int id = 2; id <= 4; ++id) {
      expected.push_back(std::to_string(id) + " free " + std::to_string(free));
      // Raised after the entry is written, because a projectile logs before its own release. With
      // id 2 ending, the entries read "2 free 1", "3 free 2", "4 free 2".
      if (id == ending + 1) ++free;
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(manager.GetFreeProjecitleCount(0), 2);
    log.clear();
    manager.ReclaimAllProjectile();
    EXPECT_EQ(log.size(), 2u) << "each shot still in flight is reset once";
    EXPECT_EQ(manager.GetFreeProjecitleCount(0), 4);
  }
  ScriptedProjectile::endsAt = -1;

  gmWeaponManagerBase2 manager;
  auto* impact = new Impact;
  manager.AddImpact(impact);
  ASSERT_EQ(manager.ReserveImpact(), impact);
  manager.Update(0.1f);
  EXPECT_EQ(manager.GetImpactPool()->GetFirstActiveImpact(), impact) << "still playing";
  manager.Update(0.1f);
  EXPECT_EQ(manager.GetImpactPool()->GetFirstFreeImpact(), impact) << "done: back in the pool";
}

// The random generator's word, in place of the shell's.
std::uint32_t g_word = 0;
// The generator reads and writes its state through this pointer, so a test can set the word before
// a draw and see afterwards how far it moved.
std::uint32_t* Word() {
  return &g_word;
}

TEST(WeaponInaccuracy, ScatterDrawsThreeNumbersWithinTheInaccuracyAndNoneWithout) {
  SetRandomSeedWord(&Word);
  gmWeaponAttribute attribute;
  gmWeaponManagerBase2 manager;
  manager.Startup(&attribute, 0, 0);

  g_word = 1234;
  EXPECT_EQ(manager.GetInaccuracyOrientation().w, 1.0f);
  mlMatrix3x4 muzzle(mlVectorX, mlVectorY, mlVectorZ, mlVector3D(1.0f, 2.0f, 3.0f));
  manager.ApplyInaccuracy(muzzle);
  EXPECT_EQ(g_word, 1234u) << "an inaccuracy of 0 draws nothing";
  EXPECT_EQ(muzzle.row0.x, 1.0f);
  EXPECT_EQ(muzzle.row1.y, 1.0f);

  // Startup has already run, so the manager must read the inaccuracy from the attribute when it
  // draws, not from a value copied earlier.
  attribute.inaccuracy = 0.5f;
  // The draws the generator will give: u = -a + 2a r / 65535 for the upper 16 bits r of each new word.
  std::uint32_t word = 1234;
  float u[3];
  for (float& value : u) {
    // The product wraps at 32 bits. From 1234 the first word is 3067928073, its upper half 46812
    // and the first value about 0.2143; the range runs from -0.5 to 0.5.
    word = word * 1664525u + 1013904223u;
    value = -0.5f + (1.0f * static_cast<float>(word >> 16)) * (1.0f / 65535.0f);
  }
  const mlQuaternion rotation = manager.GetInaccuracyOrientation();
  EXPECT_EQ(g_word, word);
  // The draws are the x, y and z of a quaternion whose w is 1 before it is brought to unit length,
  // hence the 1 under the root.
  const float length = std::sqrt(1.0f + u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  EXPECT_NEAR(rotation.w, 1.0f / length, 1e-6f);
  EXPECT_NEAR(rotation.x, u[0] / length, 1e-6f);
  EXPECT_NEAR(rotation.z, u[2] / length, 1e-6f);

  // Setting the word back gives the matrix the same three draws, so u serves for both checks.
  g_word = 1234;
  manager.ApplyInaccuracy(muzzle);
  // The muzzle still has its unit axes, so its new X axis is (1, 0, 0) plus a tenth of the draws,
  // at most 0.05 either way, made unit length.
  mlVector3D axis(1.0f + 0.1f * u[0], 0.1f * u[1], 0.1f * u[2]);
  axis.Normalise();
  EXPECT_NEAR(muzzle.row0.x, axis.x, 1e-6f);
  EXPECT_NEAR(muzzle.row0.y, axis.y, 1e-6f);
  EXPECT_NEAR(muzzle.row0.z, axis.z, 1e-6f);
  EXPECT_NEAR(muzzle.row0 * muzzle.row1, 0.0f, 1e-6f) << "square to the new axis";
  EXPECT_NEAR(muzzle.row1.Magnitude(), 1.0f, 1e-6f);
  EXPECT_NEAR(muzzle.row2 * muzzle.row0, 0.0f, 1e-6f);
  EXPECT_EQ(muzzle.row3.y, 2.0f) << "the translation stays";
  SetRandomSeedWord(nullptr);
}

// A manager of one weapon and two straight shots over the attribute.
struct Armoury {
  Armoury() {
    logic.startingSpeed = 10.0f;
    logic.acceleration = 0.0f;
    attribute.logicAttribute = &logic;
    manager.Startup(&attribute, 0, 0);
    manager.CreatePools(true, true, false);
    manager.AddWeapon(new gmWeaponBase2);
    // The projectiles share one set of tuning, but each needs its own motion object, since that
    // one knows whether its shot is active.
    for (int i = 0; i < 2; ++i) {
      auto* projectile = new gmWeaponProjectileBase2;
      auto* motion = new gmWeaponLogic2_StraightProjectile;
      motion->SetLogicAttribute(&logic);
      projectile->SetLogic(motion);
      manager.AddProjectile(projectile);
    }
    weapon = manager.ReserveWeapon();
  }
  // Runs before the members are destroyed, so the attribute no longer points to logic by then.
  // That object is a member here and must not be deleted through the pointer.
  ~Armoury() { attribute.logicAttribute = nullptr; }
  gmWeaponLogicAttribute_StraightProjectile logic;
  gmWeaponAttribute attribute;
  gmWeaponManagerBase2 manager;
  gmWeaponBase2* weapon = nullptr;
};

TEST(WeaponBase, AWeaponWithoutAFreeProjectileCannotFireAndChangesNothing) {
  Armoury armoury;
  gmWeaponBase2* weapon = armoury.weapon;
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->GetLogicAttribute(), &armoury.logic) << "the manager's tuning";
  mlTransform muzzle(mlQuaternionIdentity, mlVector3D(4.0f, 0.0f, 1.0f), 1.0f);
  weapon->SetMuzzleByTransform(&muzzle);
  EXPECT_TRUE(weapon->CanFire());
  ASSERT_TRUE(weapon->Fire());
  ASSERT_TRUE(weapon->Fire());
  EXPECT_FALSE(weapon->CanFire());
  // Both projectiles are in the air, so the third shot is refused and the free count stays at 0.
  EXPECT_FALSE(weapon->Fire());
  EXPECT_EQ(armoury.manager.GetFreeProjecitleCount(0), 0);
  gmWeaponProjectileBase2* shot = armoury.manager.GetProjectilePool()->GetFirstActiveProjectile();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetWeapon(), weapon);
  EXPECT_TRUE(shot->GetLogic()->IsActive());

  // The shots fly from the muzzle; one given back is the next one out.
  armoury.manager.Update(0.5f);
  weapon->ReclaimProjectile(shot);
  EXPECT_TRUE(weapon->CanFire());
  gmWeaponBase2 unmanaged;
  EXPECT_FALSE(unmanaged.CanFire()) << "without a manager";
}

TEST(WeaponBase, TheMuzzleIsTheNodeWithItsRotatedOffsetTheTransformOrTheOrigin) {
  // World positions are taken below the root.
  gxSceneNode root;
  auto* muzzleNode = new gxSceneNode;
  muzzleNode->SetParent(&root, gxSceneNode::kLastChild);
  gxSceneNode& node = *muzzleNode;
  // Quaternions take half the angle: a quarter turn is pi / 2, so w and z are both about 0.7071.
  const float half = std::numbers::pi_v<float> / 4.0f;
  const mlQuaternion quarterTurn(std::cos(half), 0.0f, 0.0f, std::sin(half));  // +x to +y
  node.SetPosition(mlVector3D(10.0f, 0.0f, 2.0f));
  node.SetOrientation(quarterTurn);
  anAnimationActorNodeData bone;
  bone.sceneNode = &node;
  mlTransform offset(mlQuaternionIdentity, mlVector3D(1.0f, 0.0f, 0.0f), 1.0f);

  gmWeaponBase2 weapon;
  const struct {
    const char* muzzle;
    mlVector3D position;
  } cases[] = {{"none", mlVector3D(0.0f, 0.0f, 0.0f)},
               {"transform", mlVector3D(1.0f, 0.0f, 0.0f)},
               {"scene node", mlVector3D(10.0f, 0.0f, 2.0f)},
               {"bone", mlVector3D(10.0f, 0.0f, 2.0f)},
               {"bone and offset", mlVector3D(10.0f, 1.0f, 2.0f)}};
  // One weapon goes through the cases in turn, so a setter that left an earlier muzzle in force
  // would show. In the last case the offset (1, 0, 0) turns into (0, 1, 0) and is added to (10, 0,
  // 2).
  for (const auto& c : cases) {
    const std::string muzzle = c.muzzle;
    if (muzzle == "none") weapon.SetMuzzleByTransform(nullptr);
    if (muzzle == "transform") weapon.SetMuzzleByTransform(&offset);
    if (muzzle == "scene node") weapon.SetMuzzleBySceneNode(&node);
    if (muzzle == "bone") weapon.SetMuzzleByAnimationNode(&bone);
    if (muzzle == "bone and offset") weapon.SetMuzzleByAnimationNodeAndTransform(&bone, &offset);
    const mlVector3D position = weapon.GetGunPosition();
    EXPECT_NEAR(position.x, c.position.x, 1e-5f) << c.muzzle;
    EXPECT_NEAR(position.y, c.position.y, 1e-5f) << c.muzzle;
    EXPECT_NEAR(position.z, c.position.z, 1e-5f) << c.muzzle;
  }
  EXPECT_NEAR(weapon.GetGunOrientation().TransformVectorX().y, 1.0f, 1e-5f) << "the bone's turn, then the offset's";
  // The scene node was set in the third case; the bone setters that followed must have cleared it.
  EXPECT_EQ(weapon.GetMuzzleSceneNode(), nullptr) << "one muzzle kind at a time";
}

}  // namespace weaponManagerBaseTest
