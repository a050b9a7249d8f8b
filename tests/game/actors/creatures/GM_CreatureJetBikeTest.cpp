// The jet bike's seats: invitations and their timers, payload, the driver's seat refilled, dead riders, the
// hand-over to the player, suspension and the future passengers. The riders are medium soldiers with plain bodies that
// keep the messages they get and stand where a test puts them; the bike stands at the origin.
#include "game/actors/creatures/GM_CreatureInvitation.h"
#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/actors/creatures/GM_CreatureLock.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageHandle.h"
#include "game/ai/goals/GM_AIGoal_JetBikeDropPayload.h"
#include "game/ai/goals/GM_AIGoal_JetBikeFindACrew.h"
#include "game/ai/goals/GM_AIGoal_JetBikeFindPayload.h"
#include "game/flow/UT_RandomSeed.h"
#include "sound/game/GM_SoundRandom.h"

#include "tests/game/actors/creatures/TS_LivingBody.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/pathfinder/TL_PathfinderMap.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "sound/game/GM_EventSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace creatureJetBikeTest {

constexpr int kSeat = gmCreatureMessage::MSG_RIDER_RESUMED;
constexpr int kReleased = gmCreatureMessage::MSG_SEAT_RELEASED;
constexpr int kKnowledge = gmCreatureMessage::MSG_SQUAD_ALERT;

class Rider : public gmCreatureAI {
 public:
  explicit Rider(mlVector3D at = mlVector3D(5.0f, 0.0f, 0.0f), std::uint64_t type = 0x800)
      : gmCreatureAI(nullptr, type, "gmActorMediumGrunt"), position(at), m_body(this, at) {
    SetStatus(Status_Active);
    SetActor(&m_body);
  }
  ~Rider() override { SetActor(nullptr); }
  mlVector3D GetPosition() const override { return position; }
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
  void SetBodyHealth(float health) { m_body.SetHealth(health); }
  mlVector3D position;
  std::vector<int> messages;

 private:
  tsSeat::LivingBody m_body;
};

// A goal that is over at once: the bike decides anew at its next update.
class OverGoal : public gmAIGoal {
 public:
  using gmAIGoal::gmAIGoal;
  void Update(float) override {}
  void Initialise(const gmAIGoalParameters*) override {}
  void Reset() override {}
  bool Finished() override { return true; }
};

class Bike : public gmCreatureJetBike {
 public:
  Bike() : gmCreatureJetBike(nullptr) {
    SetStatus(Status_Active);
    SetGoal(AIGOAL_PATROL, new OverGoal(this));
  }
  using gmCreatureJetBike::DoInitialise;
  using gmCreatureJetBike::DoResume;
  using gmCreatureJetBike::DoSuspend;
  // The current goal ends, as one of its goals would.
  void EndGoal() { SetCurrentGoal(AIGOAL_PATROL, nullptr, false); }
};

// The bikes draw from the game's shared random numbers as they decide: the fixture lends them a word of its own
// and leaves the generators as it found them (other tests' draws depend on them).
class JetBikeSeats : public ::testing::Test {
 public:
  void SetUp() override {
    m_seed = gmSoundRandom::OwnSeed();
    SetRandomSeedWord([]() -> std::uint32_t* {
      static std::uint32_t word = 1234;
      return &word;
    });
    gmCreatureInvitationManager::Startup();
  }
  void TearDown() override {
    bike.reset();
    gmCreatureInvitationManager::Shutdown();
    gmSoundRandom::OwnSeed() = m_seed;
    SetRandomSeedWord(nullptr);
  }
  // The bike's offer of the seat to the rider, handed to it as its goals do.
  void Offer(Rider& rider, unsigned seat) {
    gmCreatureInvitation* invitation = gmCreatureInvitationManager::WriteInvite(bike.get(), seat, &rider, false);
    ASSERT_NE(invitation, nullptr);
    bike->CollectPayload(invitation);
  }
  // The rider takes its offered seat and gets on.
  void Seat(Rider& rider, unsigned seat) {
    Offer(rider, seat);
    ASSERT_TRUE(bike->BookASeat(&rider));
    bike->Mount(&rider);
  }
  std::unique_ptr<Bike> bike = std::make_unique<Bike>();

 private:
  std::uint32_t m_seed = 0;
};

TEST_F(JetBikeSeats, APassengerInvitedFromBeyond25HorizontallyBecomesPayloadNotAWalker) {
  struct Case {
    const char* what;
    mlVector3D at;
    unsigned seat;
    bool payload;
  };
  const Case cases[] = {
      {"26 away", {26.0f, 0.0f, 0.0f}, 1, true},
      {"25.03 away on the diagonal", {17.7f, 17.7f, 0.0f}, 1, true},
      {"24 away", {24.0f, 0.0f, 0.0f}, 1, false},
      {"40 above, beside the bike", {3.0f, 0.0f, 40.0f}, 1, false},
      {"the driver's seat from 60 away", {60.0f, 0.0f, 0.0f}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    bike = std::make_unique<Bike>();
    Rider rider(c.at);
    Offer(rider, c.seat);
    const gmLinkedRider* link = bike->GetLinkedRider(c.seat);
    if (c.payload) {
      EXPECT_EQ(bike->GetInvite(c.seat), nullptr) << "the invitation is released";
      EXPECT_EQ(link->creature, &rider);
      EXPECT_EQ(link->state, gmCreatureJetBike::c_linkPayload);
      ASSERT_NE(link->lock, nullptr);
      EXPECT_EQ(link->lock->locked, &rider);
      EXPECT_EQ(rider.Count(kSeat), 0) << "a payload is not asked to walk up";
    } else {
      ASSERT_NE(bike->GetInvite(c.seat), nullptr);
      EXPECT_TRUE(bike->GetInvite(c.seat)->posted);
      EXPECT_FLOAT_EQ(bike->GetInvitationTimer(c.seat), 0.33f);
      EXPECT_EQ(rider.Count(kSeat), 1);
      EXPECT_EQ(link->creature, nullptr);
    }
    EXPECT_EQ(bike->GetRider(c.seat), nullptr);
    bike.reset();
    TearDown();
  }
}

TEST_F(JetBikeSeats, APayloadLinkTakesTheNewCreatureAndFreesTheLockOnTheOldOne) {
  Rider first({30.0f, 0.0f, 0.0f});
  Rider second({0.0f, 40.0f, 0.0f});
  Offer(first, 1);
  Offer(second, 1);
  EXPECT_EQ(bike->GetLinkedRider(1)->creature, &second);
  EXPECT_EQ(gmCreatureInvitationManager::FindLock(&first), nullptr) << "the first is free for other bikes";
  EXPECT_EQ(gmCreatureInvitationManager::GetLockCount(), 1);
}

TEST_F(JetBikeSeats, ASuspendedInviteeIsSeatedAtOnceWithoutAMessage) {
  Rider rider;
  rider.SetStatus(gmCreatureBase::Status_Suspended);
  Offer(rider, 0);
  EXPECT_EQ(bike->GetMountedRider(0u), &rider);
  EXPECT_EQ(bike->GetInvite(0), nullptr);
  EXPECT_TRUE(rider.messages.empty());
}

TEST_F(JetBikeSeats, AnInvitationNotBookedWithinAThirdOfASecondIsReleasedAndTheSeatStaysFree) {
  Rider rider;
  Offer(rider, 1);
  bike->UpdateInvitationTimer(0.2f);
  EXPECT_NE(bike->GetInvite(1), nullptr) << "still open at 0.2 s";
  bike->UpdateInvitationTimer(0.2f);
  EXPECT_EQ(bike->GetInvite(1), nullptr);
  EXPECT_EQ(bike->GetRider(1), nullptr);
  EXPECT_FLOAT_EQ(bike->GetInvitationTimer(1), 0.33f) << "ready for the next offer";
  EXPECT_FALSE(bike->BookASeat(&rider)) << "a released invitation books nothing";
}

TEST_F(JetBikeSeats, ABookedRiderKeepsItsSeatPastTheTimerWhileActiveAndLosesItOnceNot) {
  Rider rider;
  Offer(rider, 0);
  ASSERT_TRUE(bike->BookASeat(&rider));
  EXPECT_EQ(bike->GetInvite(0), nullptr) << "booking uses the invitation up";
  EXPECT_EQ(bike->GetRider(0u), &rider);
  EXPECT_EQ(bike->GetMountedRider(0u), nullptr) << "still walking up";
  EXPECT_FALSE(bike->IsMountedRider(&rider));
  bike->UpdateInvitationTimer(1.0f);
  EXPECT_EQ(bike->GetRider(0u), &rider);
  // Tested again each update while the timer stays below 0.
  rider.SetStatus(gmCreatureBase::Status_Dead);
  bike->UpdateInvitationTimer(0.0f);
  EXPECT_EQ(bike->GetRider(0u), nullptr);
}

TEST_F(JetBikeSeats, TheDriverGoneThePassengerMovesUpElseThePassengerInvitationElseACrewSearch) {
  struct Case {
    const char* what;
    std::function<void(JetBikeSeats&, Rider& passenger)> passengerSeat;
    bool passengerBecomesDriver;
    bool invitationMoves;
  };
  const Case cases[] = {
      {"a mounted passenger", [](JetBikeSeats& t, Rider& p) { t.Seat(p, 1); }, true, false},
      {"a passenger walking up",
       [](JetBikeSeats& t, Rider& p) {
         t.Offer(p, 1);
         t.bike->BookASeat(&p);
       },
       true, false},
      {"an open passenger invitation", [](JetBikeSeats& t, Rider& p) { t.Offer(p, 1); }, false, true},
      {"nobody", [](JetBikeSeats&, Rider&) {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bike = std::make_unique<Bike>();
    Rider driver;
    Rider passenger;
    Seat(driver, 0);
    c.passengerSeat(*this, passenger);
    const bool wasApproaching = bike->IsApproaching(1);
    bike->Dismount(&driver);
    EXPECT_FALSE(bike->IsRider(&driver));
    EXPECT_EQ(bike->GetRider(1u), nullptr);
    if (c.passengerBecomesDriver) {
      EXPECT_EQ(bike->GetRider(0u), &passenger);
      EXPECT_EQ(bike->IsApproaching(0), wasApproaching) << "the passenger's walk carries over";
    } else if (c.invitationMoves) {
      ASSERT_NE(bike->GetInvite(0), nullptr);
      EXPECT_EQ(bike->GetInvite(0)->invited, &passenger);
      EXPECT_EQ(bike->GetInvite(0)->seat, 0u);
      EXPECT_EQ(bike->GetInvite(1), nullptr);
      EXPECT_TRUE(bike->BookASeat(&passenger));
      EXPECT_EQ(bike->GetRider(0u), &passenger) << "the moved invitation books the driver's seat";
    } else {
      EXPECT_TRUE(bike->IsEmpty());
      EXPECT_EQ(bike->GetCurrentGoalType(), AIGOAL_CALL_REINFORCEMENTS);
    }
    bike.reset();
  }
}

TEST_F(JetBikeSeats, ASuspendedRiderIsNotDismountedAndANonRiderChangesNothing) {
  Rider driver;
  Rider stranger;
  Seat(driver, 0);
  driver.SetStatus(gmCreatureBase::Status_Suspended);
  bike->Dismount(&driver);
  EXPECT_EQ(bike->GetMountedRider(0u), &driver);
  bike->Dismount(&stranger);
  EXPECT_EQ(bike->GetMountedRider(0u), &driver);
  EXPECT_EQ(bike->GetSeat(&stranger), -1);
}

TEST_F(JetBikeSeats, SeatQueriesFollowWhoIsBookedAndWhoIsMounted) {
  Rider driver;
  Rider passenger;
  EXPECT_TRUE(bike->IsEmpty());
  EXPECT_TRUE(bike->IsReadyForPlayerControl() == false) << "no body: never ready";
  Seat(driver, 0);
  Offer(passenger, 1);
  bike->BookASeat(&passenger);
  EXPECT_TRUE(bike->IsFull());
  EXPECT_FALSE(bike->AllMounted());
  EXPECT_TRUE(bike->AnyMounted());
  EXPECT_EQ(bike->GetSeat(&passenger), 1);
  EXPECT_EQ(bike->GetMountedRider(1u), nullptr);
  bike->Mount(&passenger);
  EXPECT_TRUE(bike->AllMounted());
  EXPECT_EQ(bike->GetMountedRider(5u), nullptr) << "no such seat";
}

TEST_F(JetBikeSeats, HandedToThePlayerEveryRiderGets15AndEveryInvitationGoesHandedBackItSearchesForACrew) {
  Rider driver;
  Rider passenger;
  Rider invited;
  Seat(driver, 0);
  Offer(invited, 1);
  bike->SetCreatureState(gmCreatureBase::State_SuspendableByRange);  // as the creature system leaves an AI creature
  bike->ClearCreatureState(gmCreatureBase::State_Invulnerable);
  bike->SetPlayerControlled(true);
  EXPECT_TRUE(bike->IsPlayerControlled());
  EXPECT_EQ(driver.Count(kReleased), 1);
  EXPECT_TRUE(bike->IsEmpty());
  EXPECT_EQ(bike->GetInvite(1), nullptr);
  EXPECT_FALSE(bike->IsCreatureState(gmCreatureBase::State_SuspendableByRange))
      << "never suspended while the player rides";
  EXPECT_FALSE(bike->IsCreatureState(gmCreatureBase::State_Invulnerable));
  bike->SetPlayerControlled(true);
  EXPECT_EQ(driver.Count(kReleased), 1) << "only a change counts";
  bike->SetPlayerControlled(false);
  EXPECT_FALSE(bike->IsPlayerControlled());
  EXPECT_TRUE(bike->IsCreatureState(gmCreatureBase::State_SuspendableByRange));
  EXPECT_FALSE(bike->IsCreatureState(gmCreatureBase::State_Invulnerable))
      << "handed back, the bike can be shot down again";
  EXPECT_EQ(bike->GetCurrentGoalType(), AIGOAL_CALL_REINFORCEMENTS);
}

TEST_F(JetBikeSeats, SuspendedWithTwoMountedRidersAndResumedBothComeBackTheActiveOnesTold14) {
  Rider driver;
  Rider passenger;
  Seat(driver, 0);
  Seat(passenger, 1);
  driver.messages.clear();
  passenger.messages.clear();
  bike->DoSuspend();
  EXPECT_TRUE(bike->IsEmpty());
  EXPECT_EQ(driver.Count(kReleased), 1);
  EXPECT_EQ(passenger.Count(kReleased), 1);
  EXPECT_EQ(bike->GetLinkedRider(0)->state, gmCreatureJetBike::c_linkSuspendedRider);
  EXPECT_EQ(bike->GetLinkedRider(1)->state, gmCreatureJetBike::c_linkSuspendedRider);
  EXPECT_EQ(gmCreatureInvitationManager::GetLockCount(), 2) << "kept for the bike while it sleeps";
  // The passenger was suspended with it: it is seated again but not told.
  passenger.SetStatus(gmCreatureBase::Status_Suspended);
  bike->DoResume();
  EXPECT_EQ(bike->GetMountedRider(0u), &driver);
  EXPECT_EQ(bike->GetMountedRider(1u), &passenger);
  EXPECT_EQ(driver.Count(kSeat), 1);
  EXPECT_EQ(passenger.Count(kSeat), 0);
  EXPECT_EQ(bike->GetLinkedRider(0)->creature, nullptr) << "the links are used up";
  EXPECT_EQ(gmCreatureInvitationManager::GetLockCount(), 0);
}

TEST_F(JetBikeSeats, DroppingPayloadReleasesOnlyThePassengerWithTheBikesKnowledgeAndPromotesTheNextValidFuture) {
  // A future passenger is valid within 160 to 500 of the opponent's place (the origin here) on ground the bike
  // can reach: one sector wide enough for all.
  tsTempDataRoot root;
  gmEventSystem::Startup();
  gmPathfinderMap map;
  auto ground = std::make_unique<gmPathfindSector>();
  ground->Setup(0, mlVector3D(-600.0f, -600.0f, -1.0f), mlVector3D(600.0f, 600.0f, 4.0f), 0);
  map.AddSector(std::move(ground));
  root.Write("Levels/Bike/pathfinder.gbin", tl::WritePathfinderMap(map, true));
  gmPathfinderManager::Startup("Levels/Bike/");
  struct MapDown {
    ~MapDown() {
      gmPathfinderManager::Shutdown();
      gmEventSystem::Shutdown();
    }
  } mapDown;
  Rider driver;
  Rider passenger;
  Rider lockedElsewhere({200.0f, 0.0f, 0.0f});
  Rider dead({200.0f, 0.0f, 0.0f});
  Rider next({202.0f, 0.0f, 0.0f});
  Rider last({204.0f, 0.0f, 0.0f});
  // Another bike holds one of them: that entry gets no lock and is skipped.
  Bike other;
  gmCreatureLock* elsewhere = gmCreatureInvitationManager::CreateLock(&other, &lockedElsewhere);
  ASSERT_NE(elsewhere, nullptr);
  dead.SetStatus(gmCreatureBase::Status_Dead);
  dead.SetBodyHealth(0.0f);
  bike->SetPlacements({}, {}, {&lockedElsewhere, nullptr, &dead, &next, &last});
  EXPECT_EQ(bike->GetFuturePassengerCount(), 4) << "the missing creature is not counted";
  bike->DoInitialise();
  // The first valid future passenger fills the passenger's link at once: the one without a lock and the dead
  // one are passed over.
  EXPECT_EQ(bike->GetLinkedRider(1)->creature, &next);
  EXPECT_EQ(bike->GetNextFuturePassenger(), 3);
  Seat(driver, 0);
  Seat(passenger, 1);
  bike->DropPayload(false);
  EXPECT_EQ(bike->GetMountedRider(0u), &driver) << "the driver stays";
  EXPECT_EQ(bike->GetRider(1u), nullptr);
  ASSERT_GE(passenger.messages.size(), 2u);
  EXPECT_EQ(passenger.messages[passenger.messages.size() - 2], kKnowledge) << "the bike's knowledge first";
  EXPECT_EQ(passenger.messages.back(), kReleased);
  EXPECT_EQ(driver.Count(kReleased), 0);
  EXPECT_EQ(bike->GetLinkedRider(1)->creature, &last);
  EXPECT_EQ(bike->GetNextFuturePassenger(), 4);
  EXPECT_EQ(gmCreatureInvitationManager::FindLock(&next), nullptr) << "the dropped link's lock is given back";
  gmCreatureInvitationManager::ReleaseLock(elsewhere);
}

TEST_F(JetBikeSeats, DroppingAllReleasesBothAndEveryLink) {
  Rider driver;
  Rider passenger;
  Rider future({12.0f, 0.0f, 0.0f});
  Rider later({13.0f, 0.0f, 0.0f});
  bike->SetPlacements({&driver, 3}, {}, {&future, &later});
  bike->DoInitialise();
  Seat(driver, 0);
  Seat(passenger, 1);
  bike->DropPayload(true);
  EXPECT_TRUE(bike->IsEmpty());
  EXPECT_EQ(driver.Count(kReleased), 1);
  EXPECT_EQ(passenger.Count(kReleased), 1);
  EXPECT_EQ(gmCreatureInvitationManager::GetLockCount(), 0);
}

TEST_F(JetBikeSeats, PlacedRidersAreLockedAtInitialiseWithTheirStates) {
  Rider driver;
  Rider passenger;
  bike->SetPlacements({&driver, 3}, {&passenger, 7}, {});
  bike->DoInitialise();
  EXPECT_EQ(bike->GetLinkedRider(0)->creature, &driver);
  EXPECT_EQ(bike->GetLinkedRider(0)->state, 3);
  EXPECT_EQ(bike->GetLinkedRider(1)->state, 7);
  EXPECT_EQ(gmCreatureInvitationManager::FindLock(&passenger)->owner, bike.get());
  // The crew search invites the linked driver (and the linked passenger) by message 14; the bike counting its
  // driver alone as a crew, the search is over at its update after the driver sits.
  gmAIGoal_JetBikeFindACrew search(bike.get());
  search.Initialise(nullptr);
  search.Update(0.03f);
  EXPECT_EQ(driver.Count(kSeat), 1);
  EXPECT_EQ(passenger.Count(kSeat), 1);
  EXPECT_FALSE(search.Finished());
  ASSERT_TRUE(bike->BookASeat(&driver));
  bike->Mount(&driver);
  search.Update(0.03f);
  EXPECT_TRUE(search.Finished());
}

TEST_F(JetBikeSeats, ItsDecisionsChooseTheGoalByItsCrewDismountTheDeadAndStopUnderThePlayerOrWhileDying) {
  enum Passenger { None, Offered, Linked, Future };
  struct Case {
    const char* what;
    int mounted;
    Passenger passenger;
    gmAiGoalType goal;
  };
  const Case cases[] = {
      {"no crew: find a crew", 0, None, AIGOAL_CALL_REINFORCEMENTS},
      {"no crew, a passenger linked: still find a crew", 0, Linked, AIGOAL_CALL_REINFORCEMENTS},
      {"the driver, a passenger offered the seat but out of reach (no way to it): the offer is withdrawn, attack",
       1, Offered, AIGOAL_ATTACK_OPPONENT},
      {"the driver, a passenger linked: find payload", 1, Linked, AIGOAL_GATHER_FRIENDS},
      {"the driver, the passenger's link emptied, a future passenger not promoted: nobody to fetch, attack", 1,
       Future, AIGOAL_ATTACK_OPPONENT},
      {"the driver and nobody left to fetch: attack", 1, None, AIGOAL_ATTACK_OPPONENT},
      {"both seats: drop payload", 2, None, AIGOAL_FIND_PLAYER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bike = std::make_unique<Bike>();
    Rider driver;
    Rider passenger;
    Rider later;
    if (c.passenger == Linked) {
      bike->SetPlacements({}, {&passenger, 3}, {});
      bike->DoInitialise();
    } else if (c.passenger == Future) {
      // Two future passengers: the first is promoted to the passenger's link and taken off it again, the
      // second still waits, locked to the bike.
      bike->SetPlacements({}, {}, {&passenger, &later});
      bike->DoInitialise();
      bike->GetLinkedRider(1)->Clear();
    }
    // It starts out finding a crew; its crew in place, that goal ends.
    bike->SetupInitialState();
    if (c.mounted >= 1) Seat(driver, 0);
    if (c.passenger == Offered) Offer(passenger, 1);
    if (c.mounted >= 2) Seat(passenger, 1);
    bike->EndGoal();
    bike->UpdateDecisionLogic(0.03f);
    EXPECT_EQ(bike->GetCurrentGoalType(), c.goal);
    EXPECT_EQ(bike->GetStateFlags() & 0x1202u, 0x1202u);
    bike.reset();
  }
  // The driver alone with nobody to fetch: the bike attacks, the driver aboard, neither let off nor handed the
  // bike's knowledge. The attack never finishes by itself: update after update it stays, the driver riding.
  bike = std::make_unique<Bike>();
  Rider driver;
  bike->SetupInitialState();
  Seat(driver, 0);
  bike->EndGoal();
  bike->UpdateDecisionLogic(0.03f);
  ASSERT_EQ(bike->GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  EXPECT_EQ(bike->GetMountedRider(0), &driver);
  EXPECT_EQ(driver.Count(kReleased), 0);
  EXPECT_EQ(driver.Count(kKnowledge), 0);
  for (int update = 0; update < 20; ++update) bike->UpdateDecisionLogic(0.03f);
  EXPECT_EQ(bike->GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  EXPECT_EQ(bike->GetMountedRider(0), &driver);
  EXPECT_EQ(bike->GetStateFlags() & 0x1202u, 0x1202u);
  // The driver killed in the attack is dismounted and ends it: with nobody to move up, the bike looks for a crew.
  driver.SetStatus(gmCreatureBase::Status_Dead);
  bike->UpdateDecisionLogic(0.03f);
  EXPECT_FALSE(bike->IsRider(&driver));
  EXPECT_EQ(bike->GetCurrentGoalType(), AIGOAL_CALL_REINFORCEMENTS);
  // A rider that has died is dismounted at the next update: the driver's seat is free again.
  Rider fallen;
  Seat(fallen, 0);
  fallen.SetStatus(gmCreatureBase::Status_Dead);
  bike->UpdateDecisionLogic(0.03f);
  EXPECT_FALSE(bike->IsRider(&fallen));
  EXPECT_EQ(bike->GetCurrentGoalType(), AIGOAL_CALL_REINFORCEMENTS);
  // Dying, or the player's, it decides nothing: a seated rider does not change its goal.
  Rider another;
  Seat(another, 0);
  bike->SetStateFlag(gmCreatureAI::AISTATE_DYING);
  bike->UpdateDecisionLogic(0.03f);
  EXPECT_EQ(bike->GetCurrentGoalType(), AIGOAL_CALL_REINFORCEMENTS);
  another.SetStatus(gmCreatureBase::Status_Dead);
  bike->UpdateDecisionLogic(0.03f);
  EXPECT_TRUE(bike->IsRider(&another)) << "not even the dead are dismounted";
}

// The drop counts the bike within 85 of the opponent it knows of (here where its knowledge left it, the origin),
// the distance itself included and heights apart, as arrived: the passenger gets off, the driver stays.
TEST_F(JetBikeSeats, TheDropLetsOnlyThePassengerOffWithinEightyFiveOfTheOpponentThatDistanceIncluded) {
  struct PlacedBike : Bike {
    mlVector3D GetPosition() const override { return at; }
    mlVector3D at = mlVector3DZero;
  };
  struct Case {
    const char* what;
    mlVector3D at;
  };
  const Case cases[] = {
      {"exactly 85 away", mlVector3D(85.0f, 0.0f, 0.0f)},
      {"85 away on a slant and high above", mlVector3D(60.104076f, -60.104076f, 40.0f)},
      {"near", mlVector3D(10.0f, 5.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto placed = std::make_unique<PlacedBike>();
    placed->at = c.at;
    bike = std::move(placed);
    Rider driver(c.at + mlVector3D(2.0f, 0.0f, 0.0f));
    Rider passenger(c.at + mlVector3D(0.0f, 2.0f, 0.0f));
    Seat(driver, 0);
    Seat(passenger, 1);
    gmAIGoal_JetBikeDropPayload drop(bike.get());
    drop.Initialise(nullptr);
    EXPECT_FALSE(drop.Finished());
    drop.Update(0.03f);
    EXPECT_TRUE(drop.Finished());
    EXPECT_EQ(bike->GetRider(1), nullptr) << "the passenger got off";
    EXPECT_EQ(passenger.Count(kReleased), 1);
    EXPECT_EQ(bike->GetMountedRider(0), &driver) << "the driver stays";
    EXPECT_EQ(driver.Count(kReleased), 0);
    bike.reset();
  }
}

// The crew search with the bike's driver-only flag set (a driver alone counts as a crew): the placed driver is
// invited and the placed passenger, farther than 25, bound as payload by a lock; the lock alone holds the
// passenger's seat while the search waits, and once the driver sits the search is over though the passenger
// is not aboard. A seat that loses its invitation and its rider sends every rider off and invites again.
TEST_F(JetBikeSeats, TheCrewSearchInvitesBothAndWithTheDriverOnlyFlagEndsOnceTheDriverSits) {
  Rider driver(mlVector3D(5.0f, 0.0f, 0.0f));
  Rider passenger(mlVector3D(60.0f, 0.0f, 0.0f));
  bike->SetPlacements({&driver, 3}, {&passenger, 3}, {});
  bike->DoInitialise();
  bike->SetupInitialState();
  ASSERT_TRUE(bike->IsDriverOnly());
  gmAIGoal_JetBikeFindACrew crew(bike.get());
  crew.Initialise(nullptr);
  crew.Update(0.03f);
  EXPECT_EQ(crew.GetStatus(), gmAIGoal_JetBikeFindACrew::Status_Waiting);
  ASSERT_NE(bike->GetInvite(0), nullptr);
  EXPECT_EQ(bike->GetInvite(0)->invited, &driver);
  EXPECT_EQ(driver.Count(kSeat), 1);
  EXPECT_EQ(bike->GetInvite(1), nullptr) << "the far passenger is payload";
  ASSERT_NE(bike->GetLock(1), nullptr);
  crew.Update(0.03f);
  EXPECT_EQ(crew.GetStatus(), gmAIGoal_JetBikeFindACrew::Status_Waiting) << "the lock holds the passenger's seat";
  ASSERT_TRUE(bike->BookASeat(&driver));
  bike->Mount(&driver);
  crew.Update(0.03f);
  EXPECT_TRUE(crew.Finished());
  EXPECT_EQ(bike->GetRider(1), nullptr);
  // Waiting again with its driver invited and the passenger's lock gone, nothing else holding that seat: the
  // driver's invitation is released with every rider and the search starts over.
  bike = std::make_unique<Bike>();
  bike->SetPlacements({&driver, 3}, {&passenger, 3}, {});
  bike->DoInitialise();
  gmAIGoal_JetBikeFindACrew again(bike.get());
  again.Initialise(nullptr);
  again.Update(0.03f);
  ASSERT_EQ(again.GetStatus(), gmAIGoal_JetBikeFindACrew::Status_Waiting);
  ASSERT_NE(bike->GetInvite(0), nullptr);
  bike->GetLinkedRider(1)->Clear();
  again.Update(0.03f);
  EXPECT_EQ(again.GetStatus(), gmAIGoal_JetBikeFindACrew::Status_Inviting);
  EXPECT_EQ(bike->GetInvite(0), nullptr);
  EXPECT_EQ(gmCreatureInvitationManager::GetInvitationCount(), 0);
}

TEST_F(JetBikeSeats, ThePassengersInvitationFailingTheDriversOfThatUpdateIsReleased) {
  // A driver placed with the bike, no passenger and nobody round the opponent to invite.
  Rider driver;
  bike->SetPlacements({&driver, 1}, {}, {});
  bike->DoInitialise();
  gmAIGoal_JetBikeFindACrew crew(bike.get());
  crew.Initialise(nullptr);
  for (int update = 0; update < 3; ++update) {
    crew.Update(0.03f);
    EXPECT_EQ(crew.GetStatus(), gmAIGoal_JetBikeFindACrew::Status_Inviting);
    EXPECT_EQ(bike->GetInvite(0), nullptr);
    EXPECT_EQ(gmCreatureInvitationManager::GetInvitationCount(), 0) << "none written, none kept";
  }
  EXPECT_EQ(driver.Count(kSeat), 0);
}

// The payload search, its driver seated: the linked passenger is invited and the bike drives to it; within 25 it
// brakes (no move runs) and hands the invitation over in the same update, and waits for the boarding.
TEST_F(JetBikeSeats, ThePayloadSearchHandsItsInvitationOverWithin25AndWaitsForTheBoarding) {
  Rider driver(mlVector3D(2.0f, 0.0f, 0.0f));
  Rider passenger(mlVector3D(24.0f, 0.0f, 0.0f));
  Seat(driver, 0);
  bike->SetPlacements({}, {&passenger, 3}, {});
  bike->DoInitialise();
  gmAIGoal_JetBikeFindPayload payload(bike.get());
  payload.Initialise(nullptr);
  ASSERT_EQ(payload.GetStatus(), gmAIGoal_JetBikeFindPayload::Status_Inviting);
  payload.Update(0.03f);
  EXPECT_EQ(payload.GetStatus(), gmAIGoal_JetBikeFindPayload::Status_Boarding);
  EXPECT_EQ(payload.GetInvitation(), nullptr) << "handed to the bike";
  ASSERT_NE(bike->GetInvite(1), nullptr);
  EXPECT_EQ(bike->GetInvite(1)->invited, &passenger);
  EXPECT_EQ(passenger.Count(kSeat), 1);
  // The invitee does not come: the bike's invitation runs out, and another is invited (here the same, still
  // linked).
  bike->UpdateInvitationTimer(1.0f);
  ASSERT_EQ(bike->GetInvite(1), nullptr);
  payload.Update(0.03f);
  EXPECT_EQ(payload.GetStatus(), gmAIGoal_JetBikeFindPayload::Status_Inviting);
  payload.Update(0.03f);
  EXPECT_EQ(payload.GetStatus(), gmAIGoal_JetBikeFindPayload::Status_Boarding);
  EXPECT_EQ(passenger.Count(kSeat), 2);
  ASSERT_TRUE(bike->BookASeat(&passenger));
  bike->Mount(&passenger);
  payload.Update(0.03f);
  EXPECT_TRUE(payload.Finished()) << "both seats mounted";
}

TEST_F(JetBikeSeats, ThePayloadSearchWithNobodyToInviteLetsEveryRiderOffAndWithoutADriverEnds) {
  Rider driver;
  Seat(driver, 0);
  gmAIGoal_JetBikeFindPayload payload(bike.get());
  payload.Initialise(nullptr);
  payload.Update(0.03f);
  EXPECT_TRUE(payload.Finished());
  EXPECT_EQ(bike->GetRider(0), nullptr) << "DropPayload(true)";
  EXPECT_EQ(driver.Count(kReleased), 1);
  Rider another;
  Seat(another, 0);
  gmAIGoal_JetBikeFindPayload second(bike.get());
  second.Initialise(nullptr);
  bike->Dismount(&another);
  second.Update(0.03f);
  EXPECT_TRUE(second.Finished()) << "the driver gone";
}

}  // namespace creatureJetBikeTest
