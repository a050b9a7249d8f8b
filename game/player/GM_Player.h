// One human player: the number by which the input manager and the meta game address it, the view it watches,
// and the creature it plays (which owns the player). Registers itself with the player manager when made and
// leaves it when destroyed.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class gmMorphonCreature;

struct gmPlayerRegistration {
  int playerId = 0;
  int viewIndex = 0;
};

class gmPlayer {
 public:
  explicit gmPlayer(gmMorphonCreature* creature);
  ~gmPlayer();
  gmPlayer(const gmPlayer&) = delete;
  gmPlayer& operator=(const gmPlayer&) = delete;

  // Binds the player to the view of its view index (nothing without the view).
  void Initialise();

  gmMorphonCreature* GetCreature() const { return m_creature; }
  // The character of the creature (0xFFFF without one).
  unsigned short GetHeliantID() const;
  int GetPlayerID() const { return m_registration.playerId; }
  int GetViewIndex() const { return m_registration.viewIndex; }
  gmPlayerRegistration& GetRegistration() { return m_registration; }

  // The camera of the player's view: its position (zero) and orientation (identity) without a transform.
  mlVector3D GetCameraPosition() const;
  mlQuaternion GetCameraOrientation() const;
  // v turned about the up axis by the heading of `reference` × the camera rotation: stick input seen from the
  // camera. The second and third arguments take no part.
  mlVector3D TransformCameraToWorld3D(const mlVector3D& v, const mlVector3D& up, const mlQuaternion& frame,
                                      const mlQuaternion& reference) const;

 private:
  gmPlayerRegistration m_registration;
  gmMorphonCreature* m_creature;
};
