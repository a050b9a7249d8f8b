// The jet bike's body: the bank its turn asks for, the spring that follows it, the seats, the guns and the
// riders blasted off when it is destroyed. The bike is bodiless (no level model); its riders are bodiless
// creatures that keep the damage they take.
#include "animation/AN_AnimationPrototype.h"
#include "foundation/maths/ML_Scalar.h"
#include "graphics/scene/GX_SceneNode.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/actors/creatures/GM_CreatureInvitation.h"
#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_JetBikeAttack.h"

#include "tests/game/ai/squads/TS_SquadMember.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace actorJetBikeTest {

class Rider : public gmCreatureAI {
 public:
  Rider(std::uint64_t type, mlVector3D at) : gmCreatureAI(nullptr, type, "gmActorMediumGrunt"), position(at) {
    SetStatus(Status_Active);
    // A living body: only a creature with health left is invited.
    m_body.Initialise(position, mlQuaternionIdentity, this);
    m_body.SetMaxHealth(100.0f);
    m_body.SetHealth(100.0f);
    SetActor(&m_body);
  }
  ~Rider() override {
    SetActor(nullptr);
    m_body.Uninitialise();
  }
  mlVector3D GetPosition() const override { return position; }
  void TakeDamage(const gmDamageDetails& details) override { taken.push_back(details); }
  mlVector3D position;
  std::vector<gmDamageDetails> taken;

 private:
  tsSquad::Body m_body;
};

class BikeCreature : public gmCreatureJetBike {
 public:
  BikeCreature() : gmCreatureJetBike(nullptr) { SetStatus(Status_Active); }
  ~BikeCreature() override { gmCreatureJetBike::SetActor(nullptr); }
  void Ride(gmActorBase* actor) { gmCreatureJetBike::SetActor(actor); }
};

TEST(JetBikeBank, TheTurnRateAsksForThreeQuartersOfItsBankWithinThreeEighthsOfPiAndNothingOverNoTime) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float heading, previous, dt, bank;
  };
  const Case cases[] = {
      {"a slow left turn", 0.2f, 0.0f, 1.0f, 0.15f},
      {"a slow right turn", -0.2f, 0.0f, 0.5f, -0.3f},
      {"a fast turn, clamped", 1.0f, 0.0f, 0.03f, 1.1780972f},
      {"a fast right turn, clamped", -1.0f, 0.0f, 0.03f, -1.1780972f},
      {"across the half turn the short way", -mlPi + 0.01f, mlPi - 0.01f, 1.0f, 0.015f},
      {"across the half turn, fast", -mlPi + 0.05f, mlPi - 0.05f, 1.0f / 30.0f, 1.1780972f},
      {"4 radians a second: still the turn's own way", 4.0f / 30.0f, 0.0f, 1.0f / 30.0f, 1.1780972f},
      {"2 radians a second to the right", -0.2f, 0.0f, 0.1f, -1.1780972f},
      {"no time", 0.5f, 0.0f, 0.0f, 0.0f},
      {"negative time", 0.5f, 0.0f, -0.1f, 0.0f},
      {"time that is not a number", 0.5f, 0.0f, nan, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float bank = gmActorJetBike::BankTarget(c.heading, c.previous, c.dt);
    EXPECT_TRUE(std::isfinite(bank));
    EXPECT_NEAR(bank, c.bank, 1e-4f);
  }
}

// A prototype of the bike's figure: "Body" 0.5 above the root, a "Gun" beside it. The level's static start-up
// runs again at each level while the prototype lives on: the body must rise once, not once per level.
TEST(JetBikePrototype, TheBodyRisesOnceAPrototypeHoweverOftenTheTypeStartsUp) {
  auto BodyZ = [](anAnimationPrototype& prototype) {
    prototype.EnsureNeutralData();
    for (int i = 0; i < prototype.GetNodeCount(); ++i) {
      anAnimationPrototype::NeutralData* entry = prototype.GetNeutralData(i);
      if (entry->name.GetString() == qorString("Body")) return entry->sceneNode->GetLocalToParentTransform()->GetTranslation().z;
    }
    return -100.0f;
  };
  auto Make = [](anAnimationPrototype& prototype, const char* name, float z) {
    auto* node = new gxSceneNode;
    node->SetName(name);
    node->SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, z), 1.0f));
    node->SetParent(&prototype, gxSceneNode::kLastChild);
  };
  anAnimationPrototype prototype;
  Make(prototype, "Body", 0.5f);
  Make(prototype, "Gun", 0.25f);
  EXPECT_TRUE(gmActorJetBike::RaiseBody(&prototype));
  EXPECT_NEAR(BodyZ(prototype), 3.0f, 1e-5f);
  for (int level = 0; level < 3; ++level) EXPECT_FALSE(gmActorJetBike::RaiseBody(&prototype)) << level;
  EXPECT_NEAR(BodyZ(prototype), 3.0f, 1e-5f);
  // Another prototype (a level loading its own figure) rises in its turn; one without "Body" never does.
  anAnimationPrototype other;
  Make(other, "Body", 0.0f);
  EXPECT_TRUE(gmActorJetBike::RaiseBody(&other));
  EXPECT_NEAR(BodyZ(other), 2.5f, 1e-5f);
  anAnimationPrototype bodiless;
  Make(bodiless, "Gun", 0.0f);
  EXPECT_FALSE(gmActorJetBike::RaiseBody(&bodiless));
  EXPECT_FALSE(gmActorJetBike::RaiseBody(nullptr));
}

class JetBikeBody : public ::testing::Test {
 protected:
  void SetUp() override {
    gmCreatureInvitationManager::Startup();
    body->Startup();
    body->Initialise(mlVector3DZero, mlQuaternionIdentity, &creature);
    creature.Ride(body.get());
  }
  void TearDown() override {
    creature.Ride(nullptr);
    body.reset();
    gmCreatureInvitationManager::Shutdown();
  }
  void Seat(Rider& rider, unsigned seat) {
    gmCreatureInvitation* invitation = gmCreatureInvitationManager::WriteInvite(&creature, seat, &rider, false);
    ASSERT_NE(invitation, nullptr);
    creature.CollectPayload(invitation);
    ASSERT_TRUE(creature.BookASeat(&rider));
    creature.Mount(&rider);
  }
  BikeCreature creature;
  std::unique_ptr<gmActorJetBike> body = std::make_unique<gmActorJetBike>();
};

TEST_F(JetBikeBody, SpunHardTheSpringNeverAsksBeyondThreeEighthsOfPiAndAStepOfNoTimeLeavesItAsItWas) {
  float heading = 0.0f;
  for (int i = 0; i < 60; ++i) {
    heading += 0.8f;
    body->SetOrientation(mlQuaternion(mlAxis::Z, heading));
    body->UpdateBodyBehaviour(1.0f / 30.0f);
    ASSERT_LE(std::fabs(body->GetBankSpring().m_target), gmActorJetBike::c_maxBank + 1e-6f) << i;
  }
  const float bank = body->GetBankSpring().m_value;
  EXPECT_GT(bank, 0.5f) << "the hull leans into a left turn";
  const mlQuaternion root = body->GetRootRotation();
  body->SetOrientation(mlQuaternion(mlAxis::Z, heading + 1.0f));
  body->UpdateBodyBehaviour(0.0f);
  EXPECT_TRUE(std::isfinite(body->GetBankSpring().m_value));
  EXPECT_FLOAT_EQ(body->GetBankSpring().m_value, bank);
  EXPECT_FLOAT_EQ(body->GetBankSpring().m_target, 0.0f);
  EXPECT_TRUE(std::isfinite(body->GetRootRotation().w));
  EXPECT_NEAR(body->GetRootRotation().z, root.z, 0.2f);
}

TEST_F(JetBikeBody, TheDriverSitsWhereTheRobotsRideExpectsThePassengerBehindAndAboveBothTurnedWithTheBike) {
  const mlQuaternion turn(mlAxis::Z, mlPi / 2.0f);
  body->SetPosition(mlVector3D(10.0f, 20.0f, 3.0f));
  body->SetOrientation(turn);
  mlVector3D driver;
  mlVector3D passenger;
  body->GetSeatPosition(0, driver);
  body->GetSeatPosition(1, passenger);
  EXPECT_NEAR((driver - mlVector3D(10.0f, 20.0f, 3.0f + gmActorJetBike::c_seatHeight)).Magnitude(), 0.0f, 2e-3f);
  // 2.26 behind the driver (the bike faces +y once turned) and 0.5 above.
  EXPECT_NEAR((passenger - driver - mlVector3D(0.0f, -2.26f, 0.5f)).Magnitude(), 0.0f, 2e-3f);
  mlQuaternion facing;
  body->GetSeatOrientation(1, facing);
  const mlVector3D forward = facing.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  EXPECT_NEAR(forward.y, 1.0f, 1e-3f);
}

TEST_F(JetBikeBody, ABodyWithoutTheModelHasNoGunsToFireAndAGunOutsideTheTwoIsNone) {
  // A level without the bike's model gives a bare node: nothing carries the guns, so nothing fires.
  for (int gun : {-1, 0, 1, 2}) {
    EXPECT_FALSE(body->FireWeapon(gun)) << gun;
    EXPECT_EQ(body->GetShotsFired(gun), 0) << gun;
  }
  EXPECT_EQ(body->GetGun(2), nullptr);
  EXPECT_EQ(body->GetGun(-1), nullptr);
  ASSERT_NE(body->GetGun(0), nullptr);
  EXPECT_FALSE(body->GetGun(0)->IsInitialised());
}

TEST_F(JetBikeBody, DestroyedItBlastsEachEnemyRiderOffOnceTheDriverForwardsThePassengerBackwards) {
  Rider driver(0x800, mlVector3D(0.0f, 0.0f, 1.2f));
  Rider passenger(0x800, mlVector3D(-2.26f, 0.0f, 1.7f));
  Seat(driver, 0);
  Seat(passenger, 1);
  body->SetHealth(30.0f);
  body->DecrementHealth(10.0f);
  EXPECT_TRUE(driver.taken.empty()) << "still alive";
  body->DecrementHealth(25.0f);
  EXPECT_TRUE(body->RidersThrown());
  for (Rider* rider : {&driver, &passenger}) {
    ASSERT_EQ(rider->taken.size(), 1u);
    const gmDamageDetails& blast = rider->taken[0];
    EXPECT_EQ(blast.attacker, &creature);
    EXPECT_EQ(blast.victim, rider);
    EXPECT_FLOAT_EQ(blast.amount, 21.0f);
    EXPECT_EQ(blast.hitType, 0x20);
    EXPECT_EQ(blast.weaponType, 2);
    EXPECT_GE(blast.pushStrength, 4000.0f);
    EXPECT_LE(blast.pushStrength, 5500.0f);
    EXPECT_NEAR(blast.direction.Magnitude(), 1.0f, 1e-4f);
    EXPECT_GT(blast.direction.z, 0.0f) << "from below";
  }
  EXPECT_GT(driver.taken[0].direction.x, 0.0f) << "the driver forwards";
  EXPECT_LT(passenger.taken[0].direction.x, 0.0f) << "the passenger backwards";
  body->DecrementHealth(25.0f);
  EXPECT_EQ(driver.taken.size(), 1u) << "further damage throws nobody";
  EXPECT_EQ(passenger.taken.size(), 1u);
}

TEST_F(JetBikeBody, ARiderNotOfAnEnemyTypeIsNotBlastedNorAnyoneFromABikeThePlayerHas) {
  // Only medium soldiers are invited by the manager: the player's creature is offered the seat by hand.
  Rider stranger(0x2, mlVector3D(0.0f, 0.0f, 1.2f));
  gmCreatureInvitation offer{&creature, &stranger, 0, false};
  creature.CollectPayload(&offer);
  ASSERT_TRUE(creature.BookASeat(&stranger));
  creature.Mount(&stranger);
  body->SetHealth(10.0f);
  body->DecrementHealth(20.0f);
  EXPECT_TRUE(body->RidersThrown());
  EXPECT_TRUE(stranger.taken.empty());

  TearDown();
  body = std::make_unique<gmActorJetBike>();
  SetUp();
  Rider driver(0x800, mlVector3D(0.0f, 0.0f, 1.2f));
  Seat(driver, 0);
  creature.SetPlayerControlled(true);
  body->SetHealth(10.0f);
  body->DecrementHealth(20.0f);
  EXPECT_TRUE(body->RidersThrown());
  EXPECT_TRUE(driver.taken.empty()) << "handed to the player, the riders were let go already";
  creature.SetPlayerControlled(false);
}

// The attack, lined up on the opponent within 2 degrees, charges and fires both guns together at once; an opponent
// off to the side or behind the bike is not fired at (the bike starts its next lap).
TEST_F(JetBikeBody, TheChargeFiresBothGunsTogetherAtTheOpponentAhead) {
  const mlVector3D at(100.0f, -50.0f, 2.0f);
  struct Case {
    const char* what;
    mlVector3D opponent;  // in the bike's frame
    int volleys;
  };
  const Case cases[] = {
      {"dead ahead", mlVector3D(40.0f, 0.0f, 0.0f), 1},
      {"ahead, within 2 degrees", mlVector3D(40.0f, 0.9f, 0.0f), 1},
      {"ahead, over 3 degrees off: the bike turns first", mlVector3D(40.0f, 2.5f, 0.0f), 0},
      {"behind", mlVector3D(-40.0f, 0.0f, 0.0f), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    creature.ClearPlan(true);
    body->SetPosition(at);
    body->SetOrientation(mlQuaternionIdentity);
    creature.GetKnowledgeModel()->SetOpponentPosition(at + c.opponent);
    gmAIGoal_JetBikeAttack attack(&creature);
    attack.Initialise(nullptr);
    // Every circuit point is off the (absent) map: the circuit is done at once and the bike lines up.
    attack.Update(1.0f / 30.0f);
    ASSERT_EQ(attack.GetStatus(), gmAIGoal_JetBikeAttack::Status_LiningUp);
    creature.GetKnowledgeModel()->SetOpponentPosition(at + c.opponent);
    const int left = body->GetFireRequests(0);
    const int right = body->GetFireRequests(1);
    for (int update = 0; update < 2; ++update) attack.Update(1.0f / 30.0f);
    EXPECT_EQ(body->GetFireRequests(0) - left, c.volleys);
    EXPECT_EQ(body->GetFireRequests(1) - right, c.volleys);
    EXPECT_FALSE(attack.Finished()) << "the attack never ends by itself";
  }
  creature.ClearPlan(true);
}

}  // namespace actorJetBikeTest
