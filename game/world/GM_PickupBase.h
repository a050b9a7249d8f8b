// What every pickup shares: its type, place and motion after it appears (riding a drop ship, flying under
// gravity, or dropping and bouncing onto the ground), its lifetime, the test whether the robot is near enough
// to take it, and its two effects: the waiting effect while it lies there and the got effect when it goes.
// Pickups live in the pickup manager's pools and move between its free and active lists through `next`.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_Positionable.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "game/world/GM_PickupType.h"

#include <string>

class gmCreatureDropShip;
class gmDataDrivenEffectInstance;
class gmPlayer;

class gmPickupBase : public gmPositionable {
 public:
  // The effects' parameters: laid out as the pickup effect description ("Position", "Camera Distance").
  struct EffectParameters {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmFloatParameter cameraDistance = 0.0f;
  };
  static constexpr float c_gravity = -17.64f;
  static constexpr float c_fallAcceleration = 1.8f;
  static constexpr float c_maxFallSpeed = 5.0f;
  static constexpr float c_bounce = -0.5f;
  // Health orbs probe the ground from this far above them, so that one dropped into a slope still finds it.
  static constexpr float c_healthProbeLift = 10.0f;
  static constexpr float c_defaultRadiusSquared = 16.0f;

  explicit gmPickupBase(gmPickupType type);
  ~gmPickupBase() override;
  gmPickupBase(const gmPickupBase&) = delete;
  gmPickupBase& operator=(const gmPickupBase&) = delete;

  mlVector3D GetPosition() const override { return m_transform.GetTranslation(); }
  mlQuaternion GetOrientation() const override { return m_transform.GetRotation(); }

  // Makes the two effect instances from the manager's handles of the type; called once, as the pool is built.
  virtual void Initialise();
  // Sets the lifetime, finds the ground and starts the waiting effect; called after the pickup is placed.
  virtual void Spawn();
  virtual void Cull() {}
  virtual void Update(float dt);
  virtual void OnTouched(gmPlayer*) {}
  virtual void SetPosition(const mlVector3D& position);
  virtual void SetOrientation(const mlQuaternion& orientation) { m_transform.SetRotation(orientation); }
  virtual void SetVelocity(const mlVector3D& velocity);
  virtual mlVector3D GetVelocity() const { return m_velocity; }
  virtual bool HasVelocity() const { return m_hasVelocity; }
  virtual bool IsPanel() const { return false; }
  // The pickup rides the ship rigidly from where it is now (null: it no longer rides).
  virtual void SetDropship(gmCreatureDropShip* dropShip);
  virtual void SetSpawnEventName(const std::string&) {}
  // Back to the manager's free list.
  virtual void DoKill();

  void Kill() { DoKill(); }
  // True when the point lies nearer than the collection radius.
  bool Test(const mlVector3D& point) const;

  gmPickupType GetPickupType() const { return m_type; }
  gmPickupBase* GetNextPickup() const { return m_next; }
  void SetNextPickup(gmPickupBase* next) { m_next = next; }
  gmPickupBase*& GetNextPickupRef() { return m_next; }
  float GetCollectionRadiusSquared() const { return m_collectionRadiusSquared; }
  float GetTimeLeft() const { return m_timeLeft; }
  float GetTimeout() const { return m_timeout; }
  float GetFallSpeed() const { return m_fallSpeed; }
  float GetGroundHeight() const { return m_groundHeight; }
  gmCreatureDropShip* GetDropship() const { return m_dropShip; }
  const mlVector3D& GetDropshipOffset() const { return m_dropShipOffset; }
  gmDataDrivenEffectInstance* GetWaitingEffect() const { return m_waitingEffect; }
  gmDataDrivenEffectInstance* GetGotEffect() const { return m_gotEffect; }
  const EffectParameters& GetWaitingParameters() const { return m_waitingParameters; }

 protected:
  // The ground under the pickup, probed from `lift` above it; without ground the pickup's own height.
  void ProbeGround(float lift);
  // The distance from view 0's camera (the origin without one) into both effect blocks.
  void WriteCameraDistance();
  void WriteEffectPosition(const mlVector3D& position);
  static void StartEffect(gmDataDrivenEffectInstance* effect);
  static void EndEffect(gmDataDrivenEffectInstance* effect);

  gmPickupType m_type;
  gmPickupBase* m_next = nullptr;
  mlTransform m_transform;
  float m_collectionRadiusSquared = c_defaultRadiusSquared;
  mlVector3D m_velocity = mlVector3DZero;
  bool m_hasVelocity = false;
  float m_fallSpeed = 0.0f;
  float m_groundHeight = 0.0f;
  float m_timeLeft = 0.0f;
  float m_timeout = 0.0f;
  gmCreatureDropShip* m_dropShip = nullptr;
  mlVector3D m_dropShipOffset = mlVector3DZero;
  EffectParameters m_waitingParameters;
  EffectParameters m_gotParameters;
  gmDataDrivenEffectInstance* m_waitingEffect = nullptr;
  gmDataDrivenEffectInstance* m_gotEffect = nullptr;
};
