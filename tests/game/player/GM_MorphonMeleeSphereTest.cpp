// The robot's melee sphere: switched on it borrows a melee handler for the blow and stands where the striking
// node is, of the player's melee-weapon material; a soldier's hit location inside it is struck once however
// many collision ticks it stays there; switched off, the handler goes back; with every handler lent it
// stays off and strikes nothing.
#include "game/player/GM_MorphonMeleeSphere.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelPath.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/damage/GM_MeleeAreaDamageCollisionHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace morphonMeleeSphereTest {

// A creature that stays where it is put and records each blow, so tests can count hits and read
// their details.
class Body : public gmCreatureBase {
 public:
  Body(std::uint64_t type, const mlVector3D& place) : gmCreatureBase(nullptr, type), at(place) {}
  mlVector3D GetPosition() const override { return at; }
  void TakeDamage(const gmDamageDetails& damage) override { hits.push_back(damage); }
  mlVector3D at;
  std::vector<gmDamageDetails> hits;
};

class MeleeSphere : public ::testing::Test {
 protected:
  // The second Startup number is the stock of melee handlers: the last test uses up exactly ten
  // before the sphere finds none.
  void SetUp() override {
    gmCollisionManager::Startup();
    areas = std::make_unique<gmAreaDamageSystem>();
    areas->Startup(20, 10);
  }
  // The box entity goes first, while the path, model and transform it was built on still exist,
  // and the collision manager goes last. A test that builds no box leaves the pointer null.
  void TearDown() override {
    if (box != nullptr) plCollisionManager::DestroyCollisionEntity(box);
    areas.reset();
    gmCollisionManager::Shutdown();
  }
  // A hit-location box of `owner` round its place.
  void StandBox(Body& owner) {
    model = std::make_unique<plCollisionModelBox>(mlVector3D(-0.3f, -0.3f, -0.9f), mlVector3D(0.3f, 0.3f, 0.9f));
    path = std::make_unique<plCollisionModelPath>(model.get());
    place.SetTranslation(owner.at);
    box = plCollisionManager::CreateCollisionEntity(&place, path.get(), gmCollisionMaterial::s_cmEnemyHitLocation);
    box->userData = &owner;
    box->Teleport();
  }

  std::unique_ptr<gmAreaDamageSystem> areas;
  std::unique_ptr<plCollisionModelBox> model;
  std::unique_ptr<plCollisionModelPath> path;
  mlTransform place;
  plCollisionEntity* box = nullptr;
};

TEST_F(MeleeSphere, OnItBorrowsAHandlerAndStandsAtTheNodeOffItGivesItBack) {
  Body robot(0x2, mlVector3D(0, 0, 0));
  gmMorphonMeleeSphere sphere;
  sphere.On(&robot, mlVector3D(1, 2, 1), mlVector3D(0, 1, 0), 2, 25.0f);
  ASSERT_TRUE(sphere.IsOn());
  // Kept in a local because GetHandler returns null after Off, while the handler itself still
  // belongs to the area damage system and can be asked whether it is free.
  gmMeleeAreaDamageCollisionHandler* handler = sphere.GetHandler();
  ASSERT_EQ(handler, areas->GetMeleeHandler(0));
  EXPECT_TRUE(handler->IsInUse());
  EXPECT_EQ(handler->GetAttacker(), &robot);
  EXPECT_EQ(handler->GetDamage(), 25.0f);
  EXPECT_EQ(handler->GetMeleeType(), 0);
  EXPECT_EQ(handler->GetAttackValue(), 2);
  EXPECT_EQ(handler->GetDirection().y, 1.0f);
  EXPECT_EQ(sphere.GetHelper().material, gmCollisionMaterial::s_cmPlayerMeleeWeapon);
  EXPECT_EQ(sphere.GetHelper().model->GetRadius(), gmMorphonMeleeSphere::c_radius);
  EXPECT_EQ(sphere.GetHelper().entity->eventHandler, handler);
  EXPECT_EQ(sphere.GetHelper().entity->GetPosition().y, 2.0f);
  sphere.Move(mlVector3D(1, 3, 1), mlVector3D(1, 0, 0));
  EXPECT_EQ(sphere.GetHelper().transform.GetTranslation().y, 3.0f);
  EXPECT_EQ(handler->GetDirection().x, 1.0f);
  sphere.Off();
  EXPECT_FALSE(sphere.IsOn());
  EXPECT_FALSE(handler->IsInUse());
  EXPECT_EQ(sphere.GetHandler(), nullptr);
}

// The box spans x 1.2 to 1.8, so the sphere's centre at 0.8 is 0.4 short of it and the contact
// relies on the radius. Over the five frames y drifts from 0 to 0.2, inside the box's half width
// of 0.3, so the contact lasts while the hit count must stay at one.
TEST_F(MeleeSphere, ASoldierInsideItIsStruckOncePerBlow) {
  Body robot(0x2, mlVector3D(0, 0, 1));
  Body soldier(0x400, mlVector3D(1.5f, 0, 1));
  StandBox(soldier);
  gmMorphonMeleeSphere sphere;
  sphere.On(&robot, mlVector3D(0.8f, 0, 1.2f), mlVector3D(1, 0, 0), 0, 15.0f);
  for (int frame = 0; frame < 5; ++frame) {
    sphere.Move(mlVector3D(0.8f, 0.05f * frame, 1.2f), mlVector3D(1, 0, 0));
    gmCollisionManager::Update(1.0f / 30.0f);
  }
  ASSERT_EQ(soldier.hits.size(), 1u);
  EXPECT_EQ(soldier.hits[0].amount, 15.0f);
  EXPECT_EQ(soldier.hits[0].hitType, 2);
  EXPECT_EQ(soldier.hits[0].attacker, &robot);
  EXPECT_GT(soldier.hits[0].direction.x, 0.9f);
  EXPECT_TRUE(robot.hits.empty());
  // The next blow of the combo strikes it again.
  sphere.Off();
  // Off and On begin a new blow, which may strike the same soldier again, and one tick is enough.
  // The attack value selects the hit type: 0 gave 2, and 1 gives 4.
  sphere.On(&robot, mlVector3D(0.8f, 0, 1.2f), mlVector3D(1, 0, 0), 1, 25.0f);
  gmCollisionManager::Update(1.0f / 30.0f);
  ASSERT_EQ(soldier.hits.size(), 2u);
  EXPECT_EQ(soldier.hits[1].attackValue, 1);
  EXPECT_EQ(soldier.hits[1].hitType, 4);
}

TEST_F(MeleeSphere, WithEveryHandlerLentOrNoAreaDamageTheSphereStaysOff) {
  Body robot(0x2, mlVector3D(0, 0, 1));
  // The box now spans x 0.7 to 1.3, so the sphere's centre would lie inside it. The empty hit list
  // is thus due to the missing handler and not to distance.
  Body soldier(0x400, mlVector3D(1.0f, 0, 1));
  StandBox(soldier);
  for (int i = 0; i < 10; ++i) ASSERT_NE(areas->ReserveMeleeCollisionHandler(&soldier, 1.0f), nullptr);
  gmMorphonMeleeSphere sphere;
  sphere.On(&robot, mlVector3D(0.8f, 0, 1.2f), mlVector3D(1, 0, 0), 0, 20.0f);
  EXPECT_FALSE(sphere.IsOn());
  gmCollisionManager::Update(1.0f / 30.0f);
  EXPECT_TRUE(soldier.hits.empty());
  sphere.Off();  // nothing to give back
  // On must also cope with there being no area damage system at all. TearDown resets the same
  // pointer again, which does nothing once it is empty.
  areas.reset();
  sphere.On(&robot, mlVector3D(0.8f, 0, 1.2f), mlVector3D(1, 0, 0), 0, 20.0f);
  EXPECT_FALSE(sphere.IsOn());
}

}  // namespace morphonMeleeSphereTest
