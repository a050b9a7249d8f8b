// The robot's melee damage sphere: a sphere of radius 2.5 of the player's melee-weapon material that rides
// on the striking node while a blow may land, with a melee handler borrowed from the area-damage system for
// the length of the blow.
#pragma once
#include "collision/PL_CollisionHelper.h"
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;
class gmMeleeAreaDamageCollisionHandler;

class gmMorphonMeleeSphere {
 public:
  static constexpr float c_radius = 2.5f;
  // The robot's blows are of melee type 0.
  static constexpr int c_meleeType = 0;

  gmMorphonMeleeSphere();
  // Off, the handler given back.
  ~gmMorphonMeleeSphere();
  gmMorphonMeleeSphere(const gmMorphonMeleeSphere&) = delete;
  gmMorphonMeleeSphere& operator=(const gmMorphonMeleeSphere&) = delete;

  // On at `position` (jumped there): a handler lent to `attacker` for blows of `damage`, given the aim
  // direction and the combo's hit index; without a free handler (or without the level's collision) the
  // sphere stays off and the blow deals nothing.
  void On(gmCreatureBase* attacker, const mlVector3D& position, const mlVector3D& direction, int hit, float damage);
  // Swept along to `position`; the handler's direction refreshed.
  void Move(const mlVector3D& position, const mlVector3D& direction);
  // The entity gone and the handler given back.
  void Off();
  bool IsOn() const { return m_helper.entity != nullptr; }
  gmMeleeAreaDamageCollisionHandler* GetHandler() const { return m_handler; }
  const plCollisionHelper& GetHelper() const { return m_helper; }

 private:
  plCollisionHelper m_helper;
  gmMeleeAreaDamageCollisionHandler* m_handler = nullptr;
};
