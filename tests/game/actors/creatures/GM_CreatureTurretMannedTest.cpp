// The manned turret's seat: its placed driver seated at its first resume or invited (mindful or not), the
// booked rider that keeps the seat and the guns still until it mounts, the seat kept from the uninvited,
// the rider let go when the player takes the turret, seated again after a suspension, and a suspended rider
// that cannot be dismounted. The riders are medium soldiers with plain bodies that keep the messages they get; the
// turret has a turret body of its own.
#include "game/actors/creatures/GM_CreatureTurretManned.h"

#include "game/actors/actors/GM_ActorTurretManned.h"
#include "game/actors/creatures/GM_CreatureInvitation.h"
#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureLock.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageHandle.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_TurretAttack.h"

#include "tests/game/actors/creatures/TS_LivingBody.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace creatureTurretMannedTest {

constexpr int kSeat = gmCreatureMessage::MSG_INVITATION;
constexpr int kLetGo = gmCreatureMessage::MSG_INVITATION_WITHDRAWN;

class Rider : public gmCreatureAI {
 public:
  explicit Rider(std::uint64_t type = 0x800)
      : gmCreatureAI(nullptr, type, "gmActorMediumGrunt"), m_body(this, mlVector3DZero) {
    SetStatus(Status_Active);
    SetActor(&m_body);
  }
  ~Rider() override { SetActor(nullptr); }
  void HandleMessage(const gmCreatureMessageHandle& handle) override {
    gmCreatureMessage message;
    handle.GetMessage(message);
    messages.push_back(message.type);
  }
  int Count(int type) const {
    int n = 0;
    for (int m : messages) n += m == type;
    return n;
  }
  std::vector<int> messages;

 private:
  tsSeat::LivingBody m_body;
};

class Turret : public gmCreatureTurretManned {
 public:
  Turret() : gmCreatureTurretManned(nullptr) { SetStatus(Status_Active); }
  using gmCreatureTurretManned::DoInitialise;
  using gmCreatureTurretManned::DoResume;
  using gmCreatureTurretManned::DoSuspend;
  using gmCreatureTurretManned::SetActor;
};

class TurretSeat : public ::testing::Test {
 public:
  void SetUp() override {
    gmCreatureInvitationManager::Startup();
    // A fresh body for each place: a body started twice keeps only its last start's parts.
    body = std::make_unique<gmActorTurretManned>();
    body->Startup();
  }
  void TearDown() override {
    if (turret != nullptr) turret->SetActor(nullptr);
    turret.reset();
    body.reset();
    gmCreatureInvitationManager::Shutdown();
  }
  // A turret with its body, its driver placed with `state`, initialised and resumed as the level does.
  void Place(Rider* driver, int state) {
    turret = std::make_unique<Turret>();
    if (driver != nullptr) turret->SetDriver(driver, state);
    turret->DoInitialise();
    turret->DoResume();
    // (Without a pool the resume finds no body: the test lends its own.)
    turret->SetActor(body.get());
  }
  std::unique_ptr<gmActorTurretManned> body;
  std::unique_ptr<Turret> turret;
};

TEST_F(TurretSeat, ThePlacedDriverIsSeatedAtOnceOrInvitedByItsInitialState) {
  struct Case {
    const char* what;
    int state;
    int awareness;
    bool seated, invited;
  };
  const Case cases[] = {
      {"seated", gmCreatureTurretManned::c_driverSeated, 1, true, false},
      {"invited", gmCreatureTurretManned::c_driverInvited, 1, false, true},
      {"invited once mindful, not yet", gmCreatureTurretManned::c_driverMindful, 1, false, false},
      {"invited once mindful, mindful", gmCreatureTurretManned::c_driverMindful, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Rider driver;
    driver.GetKnowledgeModel()->m_awareness = c.awareness;
    Place(&driver, c.state);
    EXPECT_EQ(turret->GetMountedRider(0), c.seated ? &driver : nullptr);
    EXPECT_EQ(turret->IsMountedRider(&driver), c.seated);
    EXPECT_EQ(driver.Count(kSeat), c.seated ? 1 : 0);
    turret->UpdateInvitationTimer(0.1f);
    const gmCreatureInvitation* invitation = turret->GetInvitation();
    EXPECT_EQ(invitation != nullptr, c.invited);
    if (invitation != nullptr) {
      EXPECT_EQ(invitation->invited, &driver);
      EXPECT_TRUE(invitation->posted);
      EXPECT_EQ(driver.Count(kSeat), 1);
      EXPECT_EQ(turret->GetLinkedRiderLock(), nullptr) << "the invited driver's lock is let go";
    }
    if (c.seated) EXPECT_EQ(turret->GetMountedRider(0), &driver) << "a seated rider is not invited again";
  }
}

TEST_F(TurretSeat, ABookedRiderHoldsTheSeatWithTheGunsStillUntilItMountsAndNobodyElseIsInvited) {
  Rider driver;
  Rider other;
  Place(&driver, gmCreatureTurretManned::c_driverInvited);
  turret->UpdateInvitationTimer(0.1f);
  EXPECT_FALSE(turret->BookASeat(&other)) << "not invited";
  ASSERT_TRUE(turret->BookASeat(&driver));
  EXPECT_EQ(turret->GetInvitation(), nullptr);
  EXPECT_TRUE(turret->IsRiderPending());
  EXPECT_TRUE(turret->IsFull());
  EXPECT_EQ(turret->GetRider(0), &driver);
  EXPECT_EQ(turret->GetMountedRider(0), nullptr);
  body->SetAimingEnabled(true);
  for (int i = 0; i < 5; ++i) turret->UpdateDecisionLogic(0.4f);
  EXPECT_EQ(turret->GetInvitation(), nullptr) << "the seat is booked";
  EXPECT_FALSE(body->IsAimingEnabled()) << "the guns wait for the rider";
  turret->Mount(&driver);
  EXPECT_EQ(turret->GetMountedRider(0), &driver);
  turret->UpdateDecisionLogic(0.1f);
  EXPECT_TRUE(body->IsAimingEnabled());
  EXPECT_EQ(body->GetTurretTraits(), &gmCreatureTurretManned::Traits()) << "the body turns at the type's speed";
  EXPECT_EQ(turret->GetAttackGoal()->GetActor(), body.get());
}

// The turret invites afresh only every 0.33 s: an invitation nobody took up stands until then and is released
// with the next one (here none, the placed driver's lock let go and nobody else about).
TEST_F(TurretSeat, AnInvitationNotTakenUpStandsForAThirdOfASecondThenMakesWayForTheNext) {
  Rider driver;
  Place(&driver, gmCreatureTurretManned::c_driverInvited);
  turret->UpdateInvitationTimer(0.1f);
  const gmCreatureInvitation* first = turret->GetInvitation();
  ASSERT_NE(first, nullptr);
  turret->UpdateInvitationTimer(0.2f);
  turret->UpdateInvitationTimer(0.12f);
  EXPECT_EQ(turret->GetInvitation(), first) << "0.32 s on: still the first";
  EXPECT_EQ(gmCreatureInvitationManager::GetInvitationCount(), 1);
  turret->UpdateInvitationTimer(0.02f);
  EXPECT_EQ(turret->GetInvitation(), nullptr) << "0.34 s on: released, nobody else invited";
  EXPECT_EQ(gmCreatureInvitationManager::GetInvitationCount(), 0);
  EXPECT_EQ(driver.Count(kSeat), 1);
}

TEST_F(TurretSeat, APendingRiderThatIsNoLongerActiveIsForgottenAtTheNextInvitation) {
  Rider driver;
  Rider next;
  Place(&driver, gmCreatureTurretManned::c_driverInvited);
  turret->UpdateInvitationTimer(0.1f);
  ASSERT_TRUE(turret->BookASeat(&driver));
  driver.SetStatus(gmCreatureBase::Status_Suspended);
  turret->UpdateInvitationTimer(0.5f);
  EXPECT_EQ(turret->GetRider(0), nullptr);
  EXPECT_TRUE(turret->IsEmpty());
}

TEST_F(TurretSeat, ThePlayerTakesTheTurretOnlyEmptyAndLetsItsRiderGo) {
  Rider driver;
  Place(&driver, gmCreatureTurretManned::c_driverSeated);
  ASSERT_EQ(turret->GetMountedRider(0), &driver);
  EXPECT_FALSE(turret->IsReadyForPlayerControl()) << "someone sits in it";
  turret->SetPlayerControlled(true);
  EXPECT_TRUE(turret->IsPlayerControlled());
  EXPECT_EQ(driver.Count(kLetGo), 1);
  EXPECT_EQ(turret->GetRider(0), nullptr);
  EXPECT_EQ(turret->GetInvitation(), nullptr);
  // While the player has it, the turret invites nobody.
  for (int i = 0; i < 3; ++i) turret->UpdateDecisionLogic(0.5f);
  EXPECT_EQ(turret->GetInvitation(), nullptr);
  turret->SetPlayerControlled(true);
  EXPECT_EQ(driver.Count(kLetGo), 1) << "only a change counts";
  turret->SetPlayerControlled(false);
  EXPECT_EQ(turret->GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  turret->UpdateDecisionLogic(0.1f);
  EXPECT_FALSE(body->IsAimingEnabled()) << "given back, it needs a new rider";
}

TEST_F(TurretSeat, ASuspendedTurretSeatsItsRiderAgainOnResumeAndASuspendedRiderStaysSeated) {
  Rider driver;
  Place(&driver, gmCreatureTurretManned::c_driverSeated);
  ASSERT_EQ(turret->GetMountedRider(0), &driver);
  driver.SetStatus(gmCreatureBase::Status_Suspended);
  turret->Dismount(&driver);
  EXPECT_EQ(turret->GetMountedRider(0), &driver) << "a suspended rider cannot be dismounted";
  driver.SetStatus(gmCreatureBase::Status_Active);
  turret->DoSuspend();
  EXPECT_EQ(driver.Count(kLetGo), 1);
  EXPECT_EQ(turret->GetRider(0), nullptr);
  ASSERT_NE(turret->GetLinkedRiderLock(), nullptr);
  EXPECT_EQ(turret->GetLinkedRiderLock()->locked, &driver);
  turret->DoResume();
  EXPECT_EQ(turret->GetMountedRider(0), &driver) << "seated again without walking back";
  EXPECT_EQ(driver.Count(kSeat), 2);
  EXPECT_EQ(turret->GetLinkedRiderLock(), nullptr);
  turret->Dismount(&driver);
  EXPECT_TRUE(turret->IsEmpty());
}

}  // namespace creatureTurretMannedTest
