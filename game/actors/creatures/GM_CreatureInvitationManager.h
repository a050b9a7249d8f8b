// Pairs soldiers with the seats of the seat creatures (jet bikes, manned turrets): invitations, by which a seat
// creature asks a soldier to come and sit, and locks, by which a creature is bound to one seat creature. Both
// come from fixed stores (100 invitations, 50 locks) whose free lists are used last in, first out. The creature
// system starts the singleton and shuts it down; every call before start-up or after shutdown finds nothing.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/creatures/GM_CreatureInvitation.h"
#include "game/actors/creatures/GM_CreatureLock.h"

#include <array>
#include <cstdint>
#include <vector>

class gmCreatureBase;

class gmCreatureInvitationManager {
 public:
  static constexpr int c_maxLocks = 50;
  static constexpr int c_maxInvitations = 100;
  static constexpr std::uint64_t c_jetBikeType = 0x400000000ull;
  static constexpr std::uint64_t c_mannedTurretType = 0x100000000ull;
  // The only creature type that takes a seat: the medium soldier.
  static constexpr std::uint64_t c_riderTypes = 0x800ull;
  // A jet bike invites nobody within this of the first player's creature (2-D).
  static constexpr float c_jetBikePlayerClearance = 20.0f;

  // Start-up creates the singleton when there is none; shutdown destroys it (the holders' pointers go stale,
  // so the creatures are gone by then).
  static void Startup();
  static void Shutdown();
  static gmCreatureInvitationManager* GetInstance() { return s_instance; }

  // Invites that creature: a medium soldier that passes the candidate test. Null when it does not, when a jet
  // bike already holds an invitation for the seat, or when the store is empty.
  static gmCreatureInvitation* WriteInvite(gmCreatureBase* seat, unsigned seatIndex, gmCreatureBase* invitee,
                                           bool mindful);
  // Invites the closest suitable creature whose 2-D distance to the centre lies strictly between inner and outer.
  static gmCreatureInvitation* WriteInvite(gmCreatureBase* seat, unsigned seatIndex, const mlVector3D& centre,
                                           float inner, float outer, bool mindful, bool includeSuspended);
  // Tells the invited creature of the seat at once (message 14 for a jet bike, 16 for a turret); posted.
  static void PostInvite(gmCreatureInvitation* invitation);
  // Frees an active invitation and nulls the holder's pointer; one that is not active is left alone.
  static void ReleaseInvite(gmCreatureInvitation*& invitation);
  // Whether the invitee may still come to the seat (the candidate's checks, the ring around the centre and a
  // path from the seat).
  static bool IsStillValid(const gmCreatureBase* seat, const gmCreatureBase* invitee, const mlVector3D& centre,
                           float inner, float outer, bool mindful);

  // Null when a lock binds the creature already (to any owner) or no lock is free.
  static gmCreatureLock* CreateLock(gmCreatureBase* owner, gmCreatureBase* creature);
  // Frees a used lock and nulls the holder's pointer; one that is not used is left alone.
  static void ReleaseLock(gmCreatureLock*& lock);
  // The used lock that binds the creature, or null.
  static const gmCreatureLock* FindLock(const gmCreatureBase* creature);
  static int GetLockCount();
  static int GetInvitationCount();

  // The first active manned turret / jet bike that has the creature as a rider (seated or on its way), or null.
  static gmCreatureBase* IsUsingTurret(const gmCreatureBase* creature);
  static gmCreatureBase* IsUsingJetBike(const gmCreatureBase* creature);

  // The checks behind both WriteInvites: see the .cpp.
  static bool CanInviteCreature_Part1(const gmCreatureBase* seat, const gmCreatureBase* candidate, bool mindful,
                                      const mlVector3D& playerPosition);
  static gmCreatureBase* FindClosestCreatureToInvite_InRange(const gmCreatureBase* seat, const mlVector3D& centre,
                                                             float inner, float outer, bool mindful,
                                                             bool includeSuspended);

  gmCreatureInvitationManager(const gmCreatureInvitationManager&) = delete;
  gmCreatureInvitationManager& operator=(const gmCreatureInvitationManager&) = delete;

 private:
  gmCreatureInvitationManager();
  ~gmCreatureInvitationManager() = default;

  static gmCreatureInvitationManager* s_instance;

  std::array<gmCreatureLock, c_maxLocks> m_lockStore{};
  std::array<gmCreatureInvitation, c_maxInvitations> m_invitationStore{};
  std::vector<gmCreatureLock*> m_freeLocks;
  std::vector<gmCreatureLock*> m_usedLocks;
  std::vector<gmCreatureInvitation*> m_freeInvitations;
  std::vector<gmCreatureInvitation*> m_activeInvitations;
};
