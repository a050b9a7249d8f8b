// The launcher impacts that reach what lies in a sphere about them (the cannon's blast, the scrambler's
// sphere, the dark vitrion's pull): the owner and charge given by the manager, the sphere's current radius,
// and the collision sphere with the handler of the kind reporting to the impact.
#pragma once
#include "game/weapons/launcher/GM_LauncherImpact.h"

class gmLauncherImpactHandler;
class plCollisionHelper;
class plCollisionMaterial;
class plCollisionModelSphere;

class gmLauncherAreaImpact : public gmLauncherImpact {
 public:
  static constexpr float c_initialRadius = 0.2f;
  // The most targets one impact remembers.
  static constexpr int c_targetCount = 16;

  // The handler of the kind (owned), not yet given collision.
  explicit gmLauncherAreaImpact(gmLauncherImpactHandler* handler);
  // Deletes the sphere, the handler and the collision helper.
  ~gmLauncherAreaImpact() override;

  // A sphere of 0.2 at the origin of the material (null: the impact reaches nothing), the handler for 16
  // targets as its event handler.
  virtual void CreateCollisionData(plCollisionMaterial* material);
  // The owner and the charge kept within 0.1 .. 1.0; the handler made active.
  void SetData(gmCreatureBase* owner, float charge);
  // The base's, then the collision and the handler off.
  void Reset() override;

  gmCreatureBase* GetOwner() const { return m_owner; }
  float GetCharge() const { return m_charge; }
  float GetRadius() const { return m_radius; }
  mlVector3D GetCentre() const;
  gmLauncherImpactHandler* GetHandler() const { return m_handler; }
  plCollisionHelper* GetCollisionHelper() const { return m_helper; }

 protected:
  // The sphere's radius.
  void SetSphere(float radius);
  // The collision placed at the position, on and teleported there; the handler enabled.
  void EnableCollisionAt(const mlVector3D& position);
  void DisableCollision();
  // The centre of the struck entity's collision sphere in the world and its radius (the target's own place
  // and 0 without one).
  static void TargetSphere(const plCollisionEvent& event, const gmTakeDamageBase& target, mlVector3D& centre,
                           float& radius);

  float m_radius = 0.0f;
  float m_charge = 1.0f;
  gmCreatureBase* m_owner = nullptr;
  plCollisionHelper* m_helper = nullptr;
  gmLauncherImpactHandler* m_handler;
  plCollisionModelSphere* m_sphere = nullptr;
  mlVector3D m_centre = mlVector3DZero;
};
