// The jet bike's mind: a vehicle with two seats, 0 the driver's and 1 a passenger's, ridden by medium
// soldiers. It keeps who sits where (riders booked and still walking up, or mounted), the open invitation and
// its timer per seat, the links that reserve soldiers for it (placed with it by "Driver", "Passenger" and
// "FuturePassengers", or collected as payload), and picks its goal from its crew: find a crew while the
// driver's seat is empty, find payload while only the driver rides and a passenger is still to be fetched (a
// search that finds nobody lets every rider off), drop payload with both seats mounted, and attack with the
// driver alone and nobody left to fetch. Until its first full crew it counts its driver alone as a crew (not
// when it starts by finding one, creature state 5).
// The player's robot may take it over by landing on it (SetPlayerControlled): every rider and invitation is
// then let go and its own decisions stop until it is handed back.
//
// Its crew changes are told on the debug output, with the bike's object id:
//   "gmCreatureJetBike: <id> goal <n>" as it takes a goal by its decision logic
//   "gmCreatureJetBike: <id> seat <s> rider <rider id> invited|bound as payload|booked|mounted|dismounted"
#pragma once
#include "game/actors/creatures/GM_CreatureWithASeat.h"
#include "game/actors/creatures/GM_LinkedRider.h"
#include "game/actors/creatures/GM_PlacementLinkedRider.h"

#include <memory>
#include <vector>

class gmActorJetBike;
struct gmCreatureInvitation;
struct gmCreatureLock;

class gmCreatureJetBike : public gmCreatureWithASeat {
 public:
  static constexpr std::uint64_t c_creatureType = 0x400000000ull;
  static constexpr int c_seats = 2;
  static constexpr unsigned c_driverSeat = 0;
  static constexpr unsigned c_passengerSeat = 1;
  // Link states: the rider rode the bike when it was suspended; a payload creature to collect.
  static constexpr int c_linkSuspendedRider = 0;
  static constexpr int c_linkPayload = 1;
  static constexpr int c_initialStateFindCrew = 5;
  static constexpr float c_invitationTime = 0.33f;
  static constexpr float c_payloadDistanceSquared = 625.0f;
  static constexpr float c_validNear = 160.0f;
  static constexpr float c_validFar = 500.0f;
  static constexpr float c_mountingSide = 8.0f;
  static constexpr std::uint64_t c_decisionHold = 0x20A000ull;
  static constexpr std::uint64_t c_crewStateFlags = 0x1202ull;
  static constexpr int c_knowsWhere = 4;

  explicit gmCreatureJetBike(const dbObject* object);
  ~gmCreatureJetBike() override;

  void Startup(const dbObject* object) override;
  gmActorPoolBase* GetActorPool() const override;
  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float) override {}
  void SetupCreatureTraits() override;
  void SetupInitialState() override;

  bool BookASeat(gmCreatureBase* creature) override;
  void GetMountingPosition(const gmCreatureBase* creature, mlVector3D& out) const override;
  void GetSeatPosition(const gmCreatureBase* creature, mlVector3D& out) const override;
  void GetSeatOrientation(const gmCreatureBase* creature, mlQuaternion& out) const override;
  void Mount(gmCreatureBase* creature) override;
  void Dismount(gmCreatureBase* creature) override;
  gmCreatureBase* GetMountedRider(unsigned seat) override;
  const gmCreatureBase* GetMountedRider(unsigned seat) const override;
  bool IsMountedRider(const gmCreatureBase* creature) const override;
  gmCreatureBase* GetRider(unsigned seat) override;
  const gmCreatureBase* GetRider(unsigned seat) const override;
  bool IsRider(const gmCreatureBase* creature) const override;
  bool IsFull() const override;
  bool IsEmpty() const override;
  bool AllMounted() const override;
  bool AnyMounted() const override;
  // No seat has a mounted rider, and the bike is active with a living body and not the player's already.
  bool IsReadyForPlayerControl() const override;
  bool IsPlayerControlled() const override { return m_playerControlled; }
  // Only a change counts. To the player: the creature system may no longer suspend it, every rider is sent
  // away (message 15) and every invitation released. Back: it may be suspended again and looks for a crew.
  void SetPlayerControlled(bool on) override;

  int GetSeat(const gmCreatureBase* creature, bool unused = false) const override;
  void UpdateInvitationTimer(float dt) override;
  gmCreatureInvitation* WasInvited(const gmCreatureBase* creature) const override;

  // For the goals.
  gmCreatureInvitation* GetInvite(unsigned seat) const { return seat < c_seats ? m_invitations[seat] : nullptr; }
  gmCreatureLock* GetLock(unsigned seat) const { return seat < c_seats ? m_seatLinks[seat].lock : nullptr; }
  gmLinkedRider* GetLinkedRider(unsigned seat) { return seat < c_seats ? &m_seatLinks[seat] : nullptr; }
  const gmLinkedRider* GetLinkedRider(unsigned seat) const { return seat < c_seats ? &m_seatLinks[seat] : nullptr; }
  float GetInvitationTimer(unsigned seat) const { return seat < c_seats ? m_invitationTimers[seat] : 0.0f; }
  bool IsApproaching(unsigned seat) const { return seat < c_seats && m_approaching[seat]; }
  // Takes charge of an invitation made for the bike (the bike releases it).
  void CollectPayload(gmCreatureInvitation* invitation);
  // The passenger (both riders when `all`) gets off with the bike's knowledge of the player.
  void DropPayload(bool all);
  void ReleaseRiders();
  int GetFuturePassengerCount() const { return m_futureCount; }
  int GetNextFuturePassenger() const { return m_nextFuture; }
  const gmLinkedRider* GetFutureLink(int i) const { return i >= 0 && i < m_futureCount ? &m_futureLinks[i] : nullptr; }
  // The riders placed with the bike (Startup sets them from its data): locked to it at each DoInitialise.
  // Null future passengers are not kept.
  void SetPlacements(const gmPlacementLinkedRider& driver, const gmPlacementLinkedRider& passenger,
                     const std::vector<gmCreatureBase*>& futurePassengers);
  bool FollowNodesDone() const { return m_followNodesDone; }
  // A driver alone counts as a full crew.
  bool IsDriverOnly() const { return m_driverOnly; }
  int GetInitialState() const { return m_initialState; }

  gmActorJetBike* GetJetBikeActor() const;

 protected:
  void DoInitialise() override;
  void DoUninitialise() override;
  void DoSuspend() override;
  void DoResume() override;
  void DoKill(bool announce) override;
  void SetActor(gmActorBase* actor) override;

 private:
  bool UpdateRiderStatus(float dt);
  void UpdateApproachingRiders();
  void PromoteFuturePassenger();
  void ChooseGoalByCrew();
  void ClearAllLinks();
  void EmptySeat(unsigned seat);
  bool LinksHoldLockOn(const gmCreatureBase* creature) const;
  void LockPlacement(const gmPlacementLinkedRider& placement, gmLinkedRider& link);
  void Tell(const char* what, unsigned seat, const gmCreatureBase* rider) const;
  // Prints the bike's first alert: the first update at which it, or a rider aboard, knows where the opponent is.
  void ReportFirstAlert();
  // Prints the bike's goal when it is no longer `was`.
  void ReportGoalChange(gmAiGoalType was) const;

  int m_initialState = 0;
  bool m_alertReported = false;
  bool m_followNodesDone = true;
  bool m_driverOnly = true;
  gmActorJetBike* m_bike = nullptr;
  gmCreatureBase* m_riders[c_seats] = {nullptr, nullptr};
  bool m_approaching[c_seats] = {false, false};
  float m_invitationTimers[c_seats] = {0.0f, 0.0f};
  gmCreatureInvitation* m_invitations[c_seats] = {nullptr, nullptr};
  bool m_playerControlled = false;
  gmLinkedRider m_seatLinks[c_seats];
  std::unique_ptr<gmLinkedRider[]> m_futureLinks;
  int m_futureCount = 0;
  int m_nextFuture = 0;
  gmPlacementLinkedRider m_placements[c_seats];
  std::vector<gmPlacementLinkedRider> m_futurePlacements;
};
