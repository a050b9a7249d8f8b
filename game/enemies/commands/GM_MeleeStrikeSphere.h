// The damage sphere of an enemy's melee strike: a sphere of the strike's radius around its own origin, of one
// enemy weapon material, that is on only while it carries a melee handler borrowed from the area-damage
// system. Turned on it jumps to the strike point; moved while on it sweeps there. Without a free handler (or
// without the level's collision) it stays off, so a strike that finds no handler deals no damage.
#pragma once
#include "collision/PL_CollisionHelper.h"
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;
class gmMeleeAreaDamageCollisionHandler;
class plCollisionMaterial;

class gmMeleeStrikeSphere {
 public:
  // `material` is read each time the sphere turns on (the level's materials come and go with its collision).
  gmMeleeStrikeSphere(float radius, plCollisionMaterial* const* material);
  // Off, the handler given back.
  ~gmMeleeStrikeSphere();
  gmMeleeStrikeSphere(const gmMeleeStrikeSphere&) = delete;
  gmMeleeStrikeSphere& operator=(const gmMeleeStrikeSphere&) = delete;

  // A sphere of the new radius from the next time it turns on.
  void SetRadius(float radius);
  float GetRadius() const { return m_radius; }
  // On at `position` with a handler lent to `attacker` for blows of `damage`, the handler given the melee
  // type; false (and off) when no handler could be had.
  bool On(gmCreatureBase* attacker, float damage, int meleeType, const mlVector3D& position);
  // Sweeps to `position` while on.
  void Move(const mlVector3D& position);
  // The entity gone and the handler given back.
  void Off();
  bool IsOn() const { return m_helper.entity != nullptr; }
  const mlVector3D& GetPosition() const { return m_helper.transform.GetTranslation(); }
  gmMeleeAreaDamageCollisionHandler* GetHandler() const { return m_handler; }
  const plCollisionHelper& GetHelper() const { return m_helper; }

 private:
  plCollisionHelper m_helper;
  plCollisionMaterial* const* m_material;
  gmMeleeAreaDamageCollisionHandler* m_handler = nullptr;
  float m_radius;
};
