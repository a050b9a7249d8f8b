// The motion of the straight beams (electric arc, plasma cannon and its area, tractor beam): not a flying
// body but a ray from a source along a direction, growing at the beam speed up to the weapon's range and cut
// short each frame by the first creature or world surface on it. The tip is the projectile's position; the
// beam keeps what it touched for its family to damage and decorate.
#pragma once
#include "collision/PL_CollisionResult.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"

class gmTakeDamageBase;
class gmWeaponLogicAttribute_Beam;
class plCollisionEntity;
class plCollisionSubEntity;

class gmWeaponLogic2_BeamRay : public gmWeaponLogic2 {
 public:
  // The geometry-ignore bit set while the beam tests the world, and the scene types it tests.
  static constexpr int c_geometryIgnoreBit = 0x200;
  static constexpr int c_sceneTypes = 0x0f000000;
  // The part of the line skipped past the owner's own body before it is tested again.
  static constexpr float c_ownerSkip = 0.01f;

  // Tests the collision entities of the given types; nothing hit, nothing tested yet.
  explicit gmWeaponLogic2_BeamRay(unsigned int collisionTypeMask);

  // At each firing: the hits are forgotten.
  void Init() override;
  // When the beam is switched on: hits forgotten, speed from the tuning, length 0, source and tip at
  // `source`, the helper placed there turned to `rotation`, and the direction the rotation's forward.
  void Init(const mlVector3D& source, const mlQuaternion& rotation);
  // Grows the beam by speed x dt up to the range, cuts it at what it meets and moves the helper to the tip;
  // the frame it reaches the full range it goes inactive.
  void Update(float dt) override;
  // Inactive, no owner.
  void Reset() override;

  // Moves the source and direction (each frame while the weapon aims); the length and the hits stay.
  void Set(const mlVector3D& source, const mlVector3D& direction);

  // The type's tuning, not owned; set by the manager before the first firing.
  void SetLogicAttribute(const gmWeaponLogicAttribute_Beam* attribute) { m_attribute = attribute; }
  const gmWeaponLogicAttribute_Beam* GetLogicAttribute() const { return m_attribute; }
  // The creature whose own body the beam passes through (the plasma cannon's firer), or null.
  void SetOwner(gmTakeDamageBase* owner) { m_owner = owner; }
  gmTakeDamageBase* GetOwner() const { return m_owner; }

  const mlVector3D& GetSource() const { return m_source; }
  const mlVector3D& GetTip() const { return m_tip; }
  const mlVector3D& GetDirection() const { return m_direction; }
  float GetSpeed() const { return m_speed; }
  float GetLength() const { return m_length; }
  // From the source to the creature or object the beam ends on, when it ends on one.
  float GetHitDistance() const { return m_hitDistance; }
  unsigned int GetCollisionTypeMask() const { return m_collisionTypeMask; }
  // The type bits of the material the beam ends on (a creature's or an object's), or 0.
  unsigned int GetHitMaterialType() const { return m_hitMaterialType; }
  // The creature or object the beam ends on, or null; a creature when the hit material has creature bits.
  gmTakeDamageBase* GetHitCreature() const { return m_hitCreature; }
  plCollisionEntity* GetHitEntity() const { return m_hitEntity; }
  plCollisionSubEntity* GetHitSubEntity() const { return m_hitSubEntity; }
  // The last world test: time 2.0 when untested, below 1.0 when the world stopped the beam.
  const plCollisionResult& GetSceneResult() const { return m_sceneResult; }

 private:
  void ClearHits();
  // Where the beam of length `length` from `source` along `direction` ends this frame, and on what.
  void CalculateCollisionPoint(const mlVector3D& source, const mlVector3D& direction, float length);
  bool BelongsToOwner(const plCollisionEntity* entity, const plCollisionSubEntity* sub) const;

  mlVector3D m_source = mlVector3DZero;
  mlVector3D m_tip = mlVector3DZero;
  mlVector3D m_direction = mlVector3DZero;
  float m_speed = 0.0f;
  float m_length = 0.0f;
  float m_hitDistance = 0.0f;
  unsigned int m_collisionTypeMask;
  unsigned int m_hitMaterialType = 0;
  gmTakeDamageBase* m_hitCreature = nullptr;
  gmTakeDamageBase* m_owner = nullptr;
  plCollisionEntity* m_hitEntity = nullptr;
  plCollisionSubEntity* m_hitSubEntity = nullptr;
  plCollisionResult m_sceneResult;
  const gmWeaponLogicAttribute_Beam* m_attribute = nullptr;
};
