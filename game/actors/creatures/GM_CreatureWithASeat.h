// The base of the AI creatures that other creatures ride (the jet bike, the manned turret): the seat interface
// through which the riders, their goals and the player's robot ask who sits where and take or leave a seat.
// Every seat operation is the derived creature's, but for the player's control, which a creature without it
// refuses.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/creature/GM_CreatureAI.h"

struct gmCreatureInvitation;

class gmCreatureWithASeat : public gmCreatureAI {
 public:
  gmCreatureWithASeat(const dbObject* object, std::uint64_t creatureType, const char* actorPool)
      : gmCreatureAI(object, creatureType, actorPool) {}
  ~gmCreatureWithASeat() override = default;

  // The invited creature takes its seat (still on its way to it); false when it was not invited.
  virtual bool BookASeat(gmCreatureBase* creature) = 0;
  // Where the creature climbs on from.
  virtual void GetMountingPosition(const gmCreatureBase* creature, mlVector3D& out) const = 0;
  virtual void GetSeatPosition(const gmCreatureBase* creature, mlVector3D& out) const = 0;
  virtual void GetSeatOrientation(const gmCreatureBase* creature, mlQuaternion& out) const = 0;
  // The creature has reached its seat.
  virtual void Mount(gmCreatureBase* creature) = 0;
  virtual void Dismount(gmCreatureBase* creature) = 0;
  // The rider sitting in the seat (not one still on its way), or null.
  virtual gmCreatureBase* GetMountedRider(unsigned seat) = 0;
  virtual const gmCreatureBase* GetMountedRider(unsigned seat) const = 0;
  virtual bool IsMountedRider(const gmCreatureBase* creature) const = 0;
  // The seat's rider, booked or mounted, or null.
  virtual gmCreatureBase* GetRider(unsigned seat) = 0;
  virtual const gmCreatureBase* GetRider(unsigned seat) const = 0;
  virtual bool IsRider(const gmCreatureBase* creature) const = 0;
  virtual bool IsFull() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual bool AllMounted() const = 0;
  virtual bool AnyMounted() const = 0;
  virtual bool IsReadyForPlayerControl() const { return false; }
  virtual bool IsPlayerControlled() const { return false; }
  virtual void SetPlayerControlled(bool) {}
  // The creature's seat index, or -1 when it holds none.
  virtual int GetSeat(const gmCreatureBase* creature, bool unused = false) const = 0;
  // Paces the seat creature's invitations.
  virtual void UpdateInvitationTimer(float dt) = 0;
  // The seat's invitation that names the creature, or null.
  virtual gmCreatureInvitation* WasInvited(const gmCreatureBase* creature) const = 0;
};
