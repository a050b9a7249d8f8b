// A manned turret: a turret that fights only while a soldier sits in its one seat (seat 0). While the seat
// is free it invites a soldier every 0.33 s: its placed "Driver" while that lives, else the closest medium
// soldier within 100 (2-D). A driver placed with "Driver_InitialState" 0 sits in the seat from the turret's
// first resume without walking there; any other state invites it (1 mindful of its target, otherwise not).
// With a rider seated the guns turn and the turret attack goal fires them; without one, or with one still on
// its way, the guns stay still. The player's robot can take the turret once no rider sits in it: the rider is
// let go (message 17), its own decisions stop, and the body's collision is off; given back, the attack goal
// starts again and waits for a new rider. The turret's traits are its type's, read from the first placement.
#pragma once
#include "game/actors/actors/GM_TurretTraits.h"
#include "game/actors/creatures/GM_CreatureWithASeat.h"
#include "game/actors/creatures/GM_LinkedRider.h"

class gmActorTurretManned;
class gmAIGoal_TurretAttack;
struct gmCreatureInvitation;
struct gmCreatureLock;

class gmCreatureTurretManned : public gmCreatureWithASeat {
 public:
  static constexpr std::uint64_t c_creatureType = 0x100000000ull;
  static constexpr unsigned c_seat = 0;
  static constexpr float c_invitationInterval = 0.33f;
  // The general search invites within this ring about the turret (2-D).
  static constexpr float c_inviteInner = 0.0f;
  static constexpr float c_inviteReach = 100.0f;
  // "Driver_InitialState": seated at the first resume, invited mindful, invited (the default).
  static constexpr int c_driverSeated = 0;
  static constexpr int c_driverMindful = 1;
  static constexpr int c_driverInvited = 3;

  explicit gmCreatureTurretManned(const dbObject* object);
  ~gmCreatureTurretManned() override;

  void Startup(const dbObject* object) override;
  gmActorPoolBase* GetActorPool() const override;
  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;
  void SetupCreatureTraits() override;
  void SetupInitialState() override;

  // Seat 0's interface.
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
  bool IsFull() const override { return m_rider != nullptr; }
  bool IsEmpty() const override { return m_rider == nullptr; }
  bool AllMounted() const override { return GetMountedRider(c_seat) != nullptr; }
  bool AnyMounted() const override { return GetMountedRider(c_seat) != nullptr; }
  // Active, with a living body, nobody seated, and not the player's already.
  bool IsReadyForPlayerControl() const override;
  // Only a change counts (see above).
  void SetPlayerControlled(bool controlled) override;
  bool IsPlayerControlled() const override { return m_playerControlled; }

  // 0 for the seat's rider (booked or seated), else -1.
  int GetSeat(const gmCreatureBase* creature, bool = false) const override {
    return creature != nullptr && creature == m_rider ? 0 : -1;
  }
  // The seat's invitation when it names the creature, else null.
  gmCreatureInvitation* WasInvited(const gmCreatureBase* creature) const override;
  // Paces the invitations (see above).
  void UpdateInvitationTimer(float dt) override;

  // Its body; null while it has none.
  gmActorTurretManned* GetTurretActor() const;
  gmAIGoal_TurretAttack* GetAttackGoal() const { return m_attackGoal; }
  // The placed driver and how it starts (Startup sets them from "Driver" and "Driver_InitialState").
  void SetDriver(gmCreatureBase* driver, int initialState);
  gmCreatureBase* GetDriver() const { return m_driver; }
  int GetDriverInitialState() const { return m_driverInitialState; }
  bool IsRiderPending() const { return m_riderPending; }
  const gmCreatureLock* GetLinkedRiderLock() const { return m_linkedRider.lock; }
  const gmLinkedRider& GetLinkedRider() const { return m_linkedRider; }
  gmCreatureInvitation* GetInvitation() const { return m_invitation; }
  // The active manned turret in whose seat the creature sits (not one it is still on its way to), or null.
  static gmCreatureTurretManned* SeatedIn(const gmCreatureBase* creature);
  // The type's traits (read once, from the first turret placed).
  static gmTurretTraits& Traits() { return s_traits; }

 protected:
  void DoInitialise() override;
  void DoUninitialise() override;
  void DoSuspend() override;
  void DoResume() override;
  void DoKill(bool announce) override;
  void SetActor(gmActorBase* actor) override;

 private:
  // Lets the rider go (message 17) and keeps the seat marked pending.
  void LetRiderGo();
  void ReleaseInvitation();
  void Tell(const char* what, const gmCreatureBase* who) const;
  // Prints the turret's first alert: the first update at which it fights (its first burst at the opponent).
  void ReportFirstAlert();

  static gmTurretTraits s_traits;
  gmActorTurretManned* m_turretActor = nullptr;
  gmAIGoal_TurretAttack* m_attackGoal = nullptr;
  gmCreatureBase* m_rider = nullptr;
  bool m_riderPending = false;
  float m_invitationTimer = 0.0f;
  gmCreatureInvitation* m_invitation = nullptr;
  bool m_playerControlled = false;
  // The placed driver (or the gunner of a suspended turret) bound to the turret by a lock, and how it starts.
  gmLinkedRider m_linkedRider;
  gmCreatureBase* m_driver = nullptr;
  int m_driverInitialState = c_driverInvited;
  bool m_alertReported = false;
};
