// The seat creatures' store of invitations and locks (fixed, last in first out), the candidates it lets a seat
// invite (the ring about a centre, a path from the seat on a map of two unconnected halves, the checks on the
// soldier), the linked rider's hand-over, and the goal by which an invited soldier walks to its seat, jumps in and
// mounts. The seats are bodies of their own that keep one booked rider; the soldiers are plain medium soldiers
// that keep the messages they get.
#include "game/actors/creatures/GM_CreatureInvitation.h"
#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureLock.h"
#include "game/actors/creatures/GM_CreatureWithASeat.h"
#include "game/actors/creatures/GM_LinkedRider.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_Evade.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageHandle.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_UseCreatureWithASeat.h"
#include "game/ai/pathfinding/GM_AStarSearchImmediate.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "tests/game/ai/goals/TS_Battle.h"
#include "tests/game/ai/goals/TS_GoalFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace seatsAndInvitationsTest {

using Manager = gmCreatureInvitationManager;
constexpr std::uint64_t kBike = 0x400000000ull;
constexpr std::uint64_t kTurret = 0x100000000ull;

// A medium soldier (by default) with a body, keeping the types of the messages it gets.
class Soldier : public tsGoal::Member {
 public:
  explicit Soldier(const mlVector3D& at, std::uint64_t type = 0x800) : tsGoal::Member(at, type) {}
  void HandleMessage(const gmCreatureMessageHandle& handle) override {
    gmCreatureMessage message;
    handle.GetMessage(message);
    messages.push_back(message.type);
    gmCreatureAI::HandleMessage(handle);
  }
  int Count(int type) const {
    int n = 0;
    for (int m : messages) n += m == type;
    return n;
  }
  std::vector<int> messages;
};

// A seat creature of one seat with a body: it books the rider it invited, as the turret does.
class Seat : public gmCreatureWithASeat {
 public:
  Seat(std::uint64_t type, const mlVector3D& at, const mlVector3D& mounting = mlVector3DZero)
      : gmCreatureWithASeat(nullptr, type, "gmActorLightGrunt"), mountAt(mounting) {
    SetStatus(Status_Active);
    SetUniqueGenerationID(1);
    body.Initialise(at, mlQuaternionIdentity, this);
    body.SetPosition(at);
    body.SetMaxHealth(100.0f);
    body.SetHealth(100.0f);
    SetActor(&body);
  }
  ~Seat() override {
    Manager::ReleaseInvite(invitation);
    SetActor(nullptr);
    body.Uninitialise();
  }
  bool BookASeat(gmCreatureBase* c) override {
    if (WasInvited(c) == nullptr) return false;
    rider = c;
    pending = true;
    Manager::ReleaseInvite(invitation);
    return true;
  }
  void GetMountingPosition(const gmCreatureBase*, mlVector3D& out) const override { out = mountAt; }
  void GetSeatPosition(const gmCreatureBase*, mlVector3D& out) const override { out = GetPosition(); }
  void GetSeatOrientation(const gmCreatureBase*, mlQuaternion& out) const override { out = mlQuaternionIdentity; }
  void Mount(gmCreatureBase* c) override {
    if (c == rider) pending = false;
  }
  void Dismount(gmCreatureBase* c) override {
    ++dismounts;
    if (c == rider) rider = nullptr;
  }
  gmCreatureBase* GetMountedRider(unsigned) override { return pending ? nullptr : rider; }
  const gmCreatureBase* GetMountedRider(unsigned) const override { return pending ? nullptr : rider; }
  bool IsMountedRider(const gmCreatureBase* c) const override { return c != nullptr && c == rider && !pending; }
  gmCreatureBase* GetRider(unsigned) override { return rider; }
  const gmCreatureBase* GetRider(unsigned) const override { return rider; }
  bool IsRider(const gmCreatureBase* c) const override { return c != nullptr && c == rider; }
  bool IsFull() const override { return rider != nullptr; }
  bool IsEmpty() const override { return rider == nullptr; }
  bool AllMounted() const override { return GetMountedRider(0) != nullptr; }
  bool AnyMounted() const override { return GetMountedRider(0) != nullptr; }
  int GetSeat(const gmCreatureBase* c, bool) const override { return c != nullptr && c == rider ? 0 : -1; }
  void UpdateInvitationTimer(float) override {}
  gmCreatureInvitation* WasInvited(const gmCreatureBase* c) const override {
    return invitation != nullptr && invitation->invited == c ? invitation : nullptr;
  }

  tsSquad::Body body;
  mlVector3D mountAt;
  gmCreatureBase* rider = nullptr;
  bool pending = false;
  gmCreatureInvitation* invitation = nullptr;
  int dismounts = 0;
};

// The manager over a 200 x 200 map whose column of cells from x 100 to 110 is left out: two sector groups.
class Store : public tsGoal::Fixture {
 protected:
  void SetUp() override {
    tsGoal::Fixture::SetUp();
    std::vector<std::pair<int, int>> holes;
    for (int y = 0; y < 20; ++y) holes.emplace_back(10, y);
    m_map = tsPathfind::Grid(20, holes);
    StartMap(m_map.get());
    Manager::Startup();
  }
  void TearDown() override {
    m_soldiers.clear();
    Manager::Shutdown();
    gmPlayerManager::Clear();
    tsGoal::Fixture::TearDown();
  }
  Soldier& Add(const mlVector3D& at, std::uint64_t type = 0x800) {
    m_soldiers.push_back(std::make_unique<Soldier>(at, type));
    return *m_soldiers.back();
  }
  std::unique_ptr<gmPathfinderMap> m_map;
  std::vector<std::unique_ptr<Soldier>> m_soldiers;
};

TEST_F(Store, TheStoresHoldAHundredInvitationsAndFiftyLocksAndHandOutTheLastReleasedFirst) {
  Seat turret(kTurret, mlVector3D(50.0f, 50.0f, 0.0f));
  std::vector<gmCreatureInvitation*> invitations;
  for (int i = 0; i < Manager::c_maxInvitations; ++i) {
    invitations.push_back(Manager::WriteInvite(&turret, 0, &Add(mlVector3D(5.0f, 5.0f, 0.0f)), false));
    ASSERT_NE(invitations.back(), nullptr) << i;
  }
  Soldier& late = Add(mlVector3D(5.0f, 5.0f, 0.0f));
  EXPECT_EQ(Manager::WriteInvite(&turret, 0, &late, false), nullptr) << "the 101st";
  gmCreatureInvitation* released = invitations[37];
  Manager::ReleaseInvite(invitations[37]);
  EXPECT_EQ(invitations[37], nullptr);
  EXPECT_EQ(released->invited, nullptr);
  EXPECT_EQ(released->seat, gmCreatureInvitation::c_noSeat);
  gmCreatureInvitation* again = Manager::WriteInvite(&turret, 0, &late, false);
  EXPECT_EQ(again, released) << "the last released is the next out";
  // Releasing one that is not active leaves it and the holder's pointer alone.
  gmCreatureInvitation stray{};
  gmCreatureInvitation* strayRef = &stray;
  Manager::ReleaseInvite(strayRef);
  EXPECT_EQ(strayRef, &stray);

  std::vector<gmCreatureLock*> locks;
  for (int i = 0; i < Manager::c_maxLocks; ++i) {
    locks.push_back(Manager::CreateLock(&turret, m_soldiers[i].get()));
    ASSERT_NE(locks.back(), nullptr) << i;
  }
  EXPECT_EQ(Manager::CreateLock(&turret, m_soldiers[60].get()), nullptr) << "the 51st";
  EXPECT_EQ(Manager::CreateLock(&turret, m_soldiers[3].get()), nullptr) << "one lock a creature";
  gmCreatureLock* freed = locks[12];
  Manager::ReleaseLock(locks[12]);
  EXPECT_EQ(locks[12], nullptr);
  EXPECT_EQ(freed->locked, nullptr);
  EXPECT_EQ(Manager::CreateLock(&turret, m_soldiers[60].get()), freed);
}

TEST_F(Store, TheCandidateTestRefusesWhatCannotRideAndAJetBikeSeatTakesOneInvitationAtATime) {
  Seat bike(kBike, mlVector3D(50.0f, 50.0f, 0.0f));
  Seat turret(kTurret, mlVector3D(60.0f, 50.0f, 0.0f));
  Seat otherTurret(kTurret, mlVector3D(70.0f, 50.0f, 0.0f));
  // Near the player, a jet bike may not invite (more than 20 away, 2-D); a turret may.
  auto player = std::make_unique<gmMorphonCreature>(nullptr);
  gmPlayerManager::SetPlayer(std::move(player));
  Soldier& nearPlayer = Add(mlVector3D(12.0f, 16.0f, 0.0f));  // exactly 20 from the origin
  EXPECT_EQ(Manager::WriteInvite(&bike, 0, &nearPlayer, false), nullptr);
  gmCreatureInvitation* byTurret = Manager::WriteInvite(&turret, 0, &nearPlayer, false);
  ASSERT_NE(byTurret, nullptr);
  Manager::ReleaseInvite(byTurret);

  struct Case {
    const char* what;
    std::uint64_t type;
    float health;
    bool squad;
    bool mindful;
    int awareness;
    bool invited;
  };
  const Case cases[] = {
      {"a medium soldier", 0x800, 60.0f, false, false, 0, true},
      {"a light soldier", 0x400, 60.0f, false, false, 0, false},
      {"a dead soldier", 0x800, 0.0f, false, false, 0, false},
      {"a squad member", 0x800, 60.0f, true, false, 0, false},
      {"unmindful, asked to be", 0x800, 60.0f, false, true, 1, false},
      {"mindful, asked to be", 0x800, 60.0f, false, true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Soldier& s = Add(mlVector3D(40.0f, 40.0f, 0.0f), c.type);
    s.GetBody().SetHealth(c.health);
    s.GetKnowledgeModel()->SetAttentionLevel(c.awareness);
    if (c.squad) Squad({&s});
    gmCreatureInvitation* invitation = Manager::WriteInvite(&turret, 0, &s, c.mindful);
    EXPECT_EQ(invitation != nullptr, c.invited);
    Manager::ReleaseInvite(invitation);
  }

  Soldier& first = Add(mlVector3D(40.0f, 40.0f, 0.0f));
  Soldier& second = Add(mlVector3D(41.0f, 40.0f, 0.0f));
  gmCreatureInvitation* seat0 = Manager::WriteInvite(&bike, 0, &first, false);
  ASSERT_NE(seat0, nullptr);
  EXPECT_EQ(Manager::WriteInvite(&bike, 0, &second, false), nullptr) << "the bike's seat 0 is asked for already";
  gmCreatureInvitation* seat1 = Manager::WriteInvite(&bike, 1, &second, false);
  EXPECT_NE(seat1, nullptr) << "its other seat is free";
  EXPECT_EQ(Manager::WriteInvite(&turret, 0, &first, false), nullptr) << "named by an active invitation";
  Manager::ReleaseInvite(seat1);
  gmCreatureInvitation* turretFirst = Manager::WriteInvite(&turret, 0, &second, false);
  Soldier& third = Add(mlVector3D(42.0f, 40.0f, 0.0f));
  gmCreatureInvitation* turretSecond = Manager::WriteInvite(&turret, 0, &third, false);
  EXPECT_NE(turretFirst, nullptr);
  EXPECT_NE(turretSecond, nullptr) << "a turret's seat may be asked for twice";
  // A lock binds a soldier to its owner: another seat cannot invite it, the owner can.
  Soldier& locked = Add(mlVector3D(43.0f, 40.0f, 0.0f));
  gmCreatureLock* lock = Manager::CreateLock(&otherTurret, &locked);
  EXPECT_EQ(Manager::WriteInvite(&turret, 0, &locked, false), nullptr);
  gmCreatureInvitation* own = Manager::WriteInvite(&otherTurret, 0, &locked, false);
  EXPECT_NE(own, nullptr);
  for (gmCreatureInvitation* i : {seat0, turretFirst, turretSecond, own}) Manager::ReleaseInvite(i);
  Manager::ReleaseLock(lock);
}

TEST_F(Store, AnInviteeStaysValidStrictlyInsideTheRingOnTheSeatsSideOfTheMap) {
  Seat turret(kTurret, mlVector3D(95.0f, 55.0f, 1.0f));
  const mlVector3D centre(95.0f, 55.0f, 0.0f);
  struct Case {
    const char* what;
    mlVector3D at;
    bool valid;
  };
  const Case cases[] = {
      {"inside the ring", {75.0f, 55.0f, 1.0f}, true},
      {"exactly at the inner radius", {85.0f, 55.0f, 1.0f}, false},
      {"inside the inner radius", {90.0f, 55.0f, 1.0f}, false},
      {"exactly at the outer radius", {95.0f, 95.0f, 1.0f}, false},
      {"beyond the outer radius", {95.0f, 96.0f, 1.0f}, false},
      {"in the ring, across the gap", {115.0f, 55.0f, 1.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Soldier& s = Add(c.at);
    EXPECT_EQ(Manager::IsStillValid(&turret, &s, centre, 10.0f, 40.0f, false), c.valid);
  }
  // The same ring about a centre on the far side: the soldier stands there, out of the seat's reach.
  Soldier& across = Add(mlVector3D(155.0f, 55.0f, 1.0f));
  EXPECT_FALSE(Manager::IsStillValid(&turret, &across, mlVector3D(130.0f, 50.0f, 0.0f), 10.0f, 40.0f, false))
      << "another sector group";
  Seat acrossTurret(kTurret, mlVector3D(145.0f, 55.0f, 1.0f));
  EXPECT_TRUE(Manager::IsStillValid(&acrossTurret, &across, mlVector3D(130.0f, 50.0f, 0.0f), 10.0f, 40.0f, false));
  // Locked to another seat or invited by it: no longer valid for this one, still for that one.
  Soldier& taken = Add(mlVector3D(75.0f, 55.0f, 1.0f));
  Seat other(kTurret, mlVector3D(65.0f, 65.0f, 1.0f));
  gmCreatureInvitation* invitation = Manager::WriteInvite(&other, 0, &taken, false);
  ASSERT_NE(invitation, nullptr);
  EXPECT_FALSE(Manager::IsStillValid(&turret, &taken, centre, 10.0f, 40.0f, false));
  EXPECT_TRUE(Manager::IsStillValid(&other, &taken, centre, 10.0f, 40.0f, false));
  Manager::ReleaseInvite(invitation);
  // Mindful asked: the soldier must be aware of its target.
  Soldier& calm = Add(mlVector3D(75.0f, 55.0f, 1.0f));
  calm.GetKnowledgeModel()->SetAttentionLevel(1);
  EXPECT_FALSE(Manager::IsStillValid(&turret, &calm, centre, 10.0f, 40.0f, true));
  calm.GetKnowledgeModel()->SetAttentionLevel(2);
  EXPECT_TRUE(Manager::IsStillValid(&turret, &calm, centre, 10.0f, 40.0f, true));
}

TEST_F(Store, PostingTellsTheInviteeByTheSeatsKindAndTheLinkedRiderHandsItsLockOver) {
  Seat bike(kBike, mlVector3D(50.0f, 50.0f, 0.0f));
  Seat turret(kTurret, mlVector3D(60.0f, 50.0f, 0.0f));
  Soldier& biker = Add(mlVector3D(40.0f, 40.0f, 0.0f));
  Soldier& gunner = Add(mlVector3D(41.0f, 40.0f, 0.0f));
  gmCreatureInvitation* toBike = Manager::WriteInvite(&bike, 1, &biker, false);
  gmCreatureInvitation* toTurret = Manager::WriteInvite(&turret, 0, &gunner, false);
  ASSERT_NE(toBike, nullptr);
  ASSERT_NE(toTurret, nullptr);
  EXPECT_FALSE(toBike->posted);
  Manager::PostInvite(toBike);
  Manager::PostInvite(toTurret);
  EXPECT_TRUE(toBike->posted);
  EXPECT_EQ(biker.messages, std::vector<int>{gmCreatureMessage::MSG_RIDER_RESUMED});   // 14
  EXPECT_EQ(gunner.messages, std::vector<int>{gmCreatureMessage::MSG_INVITATION});     // 16
  Manager::ReleaseInvite(toBike);
  Manager::ReleaseInvite(toTurret);

  gmLinkedRider from;
  EXPECT_EQ(from.state, gmLinkedRider::c_emptyState);
  from.Set(&biker, 1, Manager::CreateLock(&bike, &biker));
  gmCreatureLock* lock = from.lock;
  gmLinkedRider to;
  to.TransferControlFrom(from);
  EXPECT_EQ(from.creature, nullptr);
  EXPECT_EQ(from.state, gmLinkedRider::c_emptyState);
  EXPECT_EQ(from.lock, nullptr);
  EXPECT_EQ(to.creature, &biker);
  EXPECT_EQ(to.state, 1);
  EXPECT_EQ(to.lock, lock) << "the lock moved, not released";
  EXPECT_EQ(Manager::FindLock(&biker), lock);
  // A link that takes another's lock gives its own back first, so no lock is left bound for good.
  gmLinkedRider third;
  third.Set(&gunner, 3, Manager::CreateLock(&turret, &gunner));
  to.TransferControlFrom(third);
  EXPECT_EQ(Manager::FindLock(&biker), nullptr);
  EXPECT_EQ(Manager::GetLockCount(), 1);
  to.Clear();
  EXPECT_EQ(to.lock, nullptr);
  EXPECT_EQ(Manager::GetLockCount(), 0);
}

// The search for the closest soldier to invite, and the seat goal, over a running creature system of medium
// soldiers (10 to 19) on the 20 x 20 grid.
class SeatLevel : public tsBattle::Battle {
 protected:
  void TearDown() override {
    seat.reset();
    tsBattle::Battle::TearDown();
  }
  std::unique_ptr<Seat> seat;
};

TEST_F(SeatLevel, TheSearchInvitesTheClosestSoldierInTheRingThatIsFreeToRide) {
  Begin(0, 4);
  seat = std::make_unique<Seat>(kTurret, mlVector3D(105.0f, 105.0f, 1.0f));
  Place(10, mlVector3D(105.0f, 135.0f, 1.0f));  // 30 away
  Place(11, mlVector3D(105.0f, 120.0f, 1.0f));  // 15 away
  Place(12, mlVector3D(105.0f, 110.0f, 1.0f));  // 5 away: inside the inner radius
  Place(13, mlVector3D(105.0f, 115.0f, 1.0f));  // exactly at the inner radius
  gmCreatureInvitation* invitation = Manager::WriteInvite(seat.get(), 0, seat->GetPosition(), 10.0f, 100.0f, false, false);
  ASSERT_NE(invitation, nullptr);
  EXPECT_EQ(invitation->invited, AI(11));
  EXPECT_EQ(invitation->seat, 0u);
  // The one named by an active invitation is passed over: the next closest.
  gmCreatureInvitation* next = Manager::WriteInvite(seat.get(), 0, seat->GetPosition(), 10.0f, 100.0f, false, false);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->invited, AI(10));
  EXPECT_EQ(Manager::WriteInvite(seat.get(), 0, seat->GetPosition(), 10.0f, 100.0f, false, false), nullptr)
      << "nobody else in the ring";
  Manager::ReleaseInvite(invitation);
  Manager::ReleaseInvite(next);
}

TEST_F(SeatLevel, AnInvitedSoldierBooksWalksJumpsInAndMountsThenRides) {
  Begin(0, 1);
  seat = std::make_unique<Seat>(kTurret, mlVector3D(65.0f, 105.0f, 1.0f), mlVector3D(65.0f, 95.0f, 1.0f));
  gmCreatureAI* soldier = AI(10);
  Place(10, mlVector3D(25.0f, 95.0f, 1.0f));
  seat->invitation = Manager::WriteInvite(seat.get(), 0, soldier, false);
  ASSERT_NE(seat->invitation, nullptr);
  // Told of the seat (message 16), the soldier's own decisions take it up with the seat goal.
  Manager::PostInvite(seat->invitation);
  auto* goal = dynamic_cast<gmAIGoal_UseCreatureWithASeat*>(soldier->GetGoal(AIGOAL_USE_CREATURE_WITH_A_SEAT));
  ASSERT_NE(goal, nullptr);
  auto fromMounting = [&]() {
    const mlVector3D at = soldier->GetPosition();
    return (at.x - 65.0f) * (at.x - 65.0f) + (at.y - 95.0f) * (at.y - 95.0f);
  };
  std::vector<int> states;
  for (int frame = 0; frame < 600 && fromMounting() > 36.0f; ++frame) {
    gmCreatureSystem::Update(0.1f);
    gmPathfinderManager::GetInstance()->Update();
    if (soldier->GetCurrentGoalType() != AIGOAL_USE_CREATURE_WITH_A_SEAT) continue;
    if (states.empty() || states.back() != goal->GetState()) states.push_back(goal->GetState());
  }
  const std::vector<int> expected = {0, 1, 2};
  EXPECT_EQ(states, expected) << "booked, on its way, walking";
  EXPECT_FALSE(seat->IsMountedRider(soldier));
  // The last steps (the jump needs an animated body, which the plain one lacks: the test runs the goal alone).
  Place(10, mlVector3D(65.0f, 92.0f, 1.0f));
  goal->Update(0.1f);
  EXPECT_EQ(goal->GetState(), gmAIGoal_UseCreatureWithASeat::State_Mount) << "within 4 of the mounting place";
  // From there it jumps into the seat (the jump itself needs an animated body: the plain one only plans it).
  ASSERT_EQ(soldier->GetPlanSize(), 1);
  auto* jump = dynamic_cast<gmAction_Evade*>(soldier->GetCurrentAction());
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(jump->GetLanding().x, 65.0f);
  EXPECT_EQ(jump->GetLanding().y, 105.0f);
  EXPECT_FALSE(seat->IsMountedRider(soldier)) << "not before the jump ends";
  goal->Update(0.1f);
  EXPECT_EQ(goal->GetState(), gmAIGoal_UseCreatureWithASeat::State_Mount);
  soldier->ClearPlan(true);
  goal->Update(0.1f);
  EXPECT_EQ(goal->GetState(), gmAIGoal_UseCreatureWithASeat::State_Mounted);
  EXPECT_TRUE(seat->IsMountedRider(soldier));
  ASSERT_EQ(soldier->GetPlanSize(), 1);
  EXPECT_EQ(soldier->GetCurrentAction()->GetType(), AIACTION_SIMPLE_COMMAND) << "riding: command 30";
  // The seat stops being active: message 15 to itself, and the goal ends; its exit gets off the seat.
  seat->SetStatus(gmCreatureBase::Status_Suspended);
  goal->Update(0.1f);
  EXPECT_TRUE(goal->Finished());
  goal->Exit();
  EXPECT_EQ(seat->GetRider(0), nullptr);
  EXPECT_EQ(goal->GetSeatCreature(), nullptr);
}

TEST_F(SeatLevel, TheGoalEndsOnMessage15WithoutASeatStateOrWhenTheSeatIsNotOffered) {
  Begin(0, 1);
  seat = std::make_unique<Seat>(kTurret, mlVector3D(60.0f, 100.0f, 0.0f), mlVector3D(60.0f, 92.0f, 0.0f));
  gmCreatureAI* soldier = AI(10);
  gmAIGoal_UseCreatureWithASeat goal(soldier);
  gmAIGoalParameters parameters;
  parameters.subject = seat.get();
  // Not invited: the booking fails.
  soldier->SetStateFlag(0x100000000ull);
  goal.Initialise(&parameters);
  goal.Update(0.1f);
  EXPECT_TRUE(goal.Finished()) << "nothing to book";
  // Without either seat state the goal gives up at once.
  soldier->ClearStateFlag(gmAIGoal_UseCreatureWithASeat::c_seatStates);
  goal.Initialise(&parameters);
  goal.Update(0.1f);
  EXPECT_TRUE(goal.Finished());
  // Message 15 ends it.
  soldier->SetStateFlag(0x80000000ull);
  goal.Initialise(&parameters);
  gmCreatureMessage message;
  message.type = gmCreatureMessage::MSG_SEAT_RELEASED;
  goal.HandleMessage(message);
  EXPECT_TRUE(goal.Finished());
  EXPECT_FALSE(goal.Interruptable());
}

}  // namespace seatsAndInvitationsTest
