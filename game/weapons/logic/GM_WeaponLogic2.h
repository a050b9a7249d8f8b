// The motion of a projectile: it moves the transform of the projectile's collision helper, says when the
// flight is over, and answers questions about velocity and heading. A projectile's forward direction is the
// X axis of its orientation. The motions are made once per pooled projectile and reused shot after shot.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"

class gmPathEstimator;
class gmPathEstimator_Straight;
class plCollisionHelper;

class gmWeaponLogic2 {
 public:
  gmWeaponLogic2() = default;
  virtual ~gmWeaponLogic2() = default;
  gmWeaponLogic2(const gmWeaponLogic2&) = delete;
  gmWeaponLogic2& operator=(const gmWeaponLogic2&) = delete;

  // At each firing, before the start place is set.
  virtual void Init() {}
  virtual void Update(float dt) = 0;
  virtual void Reset() { m_active = false; }
  virtual void SetImpactForce(mlVector3D, float) {}
  virtual bool HasVelocity() const { return false; }
  virtual mlVector3D GetVelocity() const { return mlVector3DZero; }
  // The estimate of the path the AI's projectile warnings use; a motion without one warns nobody.
  virtual const gmPathEstimator* GetPathEstimator() const { return nullptr; }
  virtual mlVector3D GetVelocityNormalised() const { return mlVector3DZero; }
  virtual float GetVelocityForce() const { return -1.0f; }
  virtual bool CanRebound() const { return false; }

  // The place lives in the collision helper's transform; without a helper the setters do nothing and the
  // getters answer the identity.
  void SetPositionAndOrientation(const mlVector3D& position, const mlQuaternion& orientation);
  void SetPosition(const mlVector3D& position);
  void SetOrientation(const mlQuaternion& orientation);
  const mlTransform& GetTransform() const;
  // Refreshed first when stale.
  const mlMatrix3x4& GetMatrix() const;
  mlQuaternion GetOrientation() const;
  mlVector3D GetPosition() const;

  void SetCollisionHelper(plCollisionHelper* helper) { m_collisionHelper = helper; }
  plCollisionHelper* GetCollisionHelper() const { return m_collisionHelper; }
  bool IsActive() const { return m_active; }
  void SetActive(bool active) { m_active = active; }

 protected:
  plCollisionHelper* m_collisionHelper = nullptr;
  bool m_active = false;
};

// The one estimator of every projectile that flies straight (the rockets and the homing missiles).
extern const gmPathEstimator_Straight c_straightPathEstimator;
