// What wakes a waiting creature once: a named game event, or a player coming within a sphere or an upright
// cylinder round it. On waking it sends the creature the activation message. Re-armed by Initialise.
#pragma once
#include "sound/game/GM_EventCallback.h"

class dbObject;
class gmCreatureBase;
class gmEvent;

class gmCreatureActivationBasic {
 public:
  // The proximity-type mask of the cylinder test ("ProximityType" 1).
  static constexpr int c_cylinder = 2;

  // Reads "ActivationEvent", "ActivationProximity", "ProximityType" and "ActivationZ" of `object`; binds the
  // event without waiting yet.
  gmCreatureActivationBasic(gmCreatureBase* creature, const dbObject* object);
  virtual ~gmCreatureActivationBasic();
  gmCreatureActivationBasic(const gmCreatureActivationBasic&) = delete;
  gmCreatureActivationBasic& operator=(const gmCreatureActivationBasic&) = delete;

  // Arms: waits on the event; true when proximity activation is on.
  virtual bool Initialise();
  // Fires when a player is inside the volume.
  virtual void Update();
  void Uninitialise();
  bool CheckPlayerProximityActivation() const;
  void TriggerEventCallBack(gmEvent* event);

  bool IsActivated() const { return m_activated; }
  bool IsProximityEnabled() const { return m_proximityEnabled; }
  float GetRadiusSquared() const { return m_radiusSquared; }
  float GetHalfHeight() const { return m_halfHeight; }
  int GetProximityType() const { return m_proximityType; }

 private:
  void Fire();

  bool m_activated;
  gmCreatureBase* m_creature;
  bool m_proximityEnabled;
  float m_radiusSquared;
  float m_halfHeight;
  int m_proximityType;
  gmEventCallback<gmCreatureActivationBasic> m_callback;
};
