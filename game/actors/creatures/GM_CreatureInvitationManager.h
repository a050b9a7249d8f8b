// Pairs soldiers with the seats of the seat creatures (jet bikes, manned turrets): invitations, by which a seat
// creature asks a soldier to come and sit, and locks, by which a creature is reserved for one seat creature.
// Least form: the invitations and locks are kept and checked here; choosing whom to invite is the seat
// creatures' goals' work.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmCreatureBase;
struct gmCreatureInvitation;
struct gmCreatureLock;

class gmCreatureInvitationManager {
 public:
  // Locks are a fixed pool: a request beyond it is refused.
  static constexpr int c_maxLocks = 64;
  static constexpr std::uint64_t c_jetBikeType = 0x400000000ull;
  static constexpr std::uint64_t c_mannedTurretType = 0x100000000ull;
  // The only creature type that takes a seat: the medium soldier.
  static constexpr std::uint64_t c_riderTypes = 0x800ull;

  // Start-up clears every lock and invitation; shutdown frees them (the holders' pointers go stale, so the
  // creatures are gone by then).
  static void Startup();
  static void Shutdown();

  // A new open invitation, or null when the creature cannot take a seat.
  static gmCreatureInvitation* CreateInvite(gmCreatureBase* seatCreature, gmCreatureBase* invited, unsigned seat);
  // Tells the invited creature of the seat (message 14 for a jet bike, 16 for a turret) and marks it posted.
  static void PostInvite(gmCreatureInvitation* invitation);
  // Frees the invitation and clears the holder's pointer; a null one is nothing.
  static void ReleaseInvite(gmCreatureInvitation*& invitation);

  // Null when the creature is null, locked already or no lock is free.
  static gmCreatureLock* CreateLock(gmCreatureBase* owner, gmCreatureBase* creature);
  static void ReleaseLock(gmCreatureLock*& lock);
  // The lock held on the creature, or null.
  static const gmCreatureLock* FindLock(const gmCreatureBase* creature);
  static int GetLockCount();

  // Whether the creature may still come to the seat creature: it lives (active or suspended, or not yet
  // initialised by the level's start, as one placed after its seat creature is), takes seats, is
  // not reserved for another seat creature, and stands within `farLimit` (2-D) of the reference point or
  // within `nearLimit` of the seat creature. The flag is kept for callers; it changes nothing.
  static bool IsStillValid(const gmCreatureBase* seatCreature, const gmCreatureBase* creature,
                           const mlVector3D& reference, float nearLimit, float farLimit, int flag);

  // The active jet bike whose seat the creature occupies (booked or mounted), or null.
  static gmCreatureBase* IsUsingJetBike(const gmCreatureBase* creature);
};
