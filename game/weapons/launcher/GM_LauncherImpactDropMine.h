// A laid drop mine: it lies armed for "Duration", counts down for "CountDownTime" once a creature walks into
// its trigger sphere (or its time runs out), and goes off at once when a shot, a body or an incidental object
// touches it. Its weapon detector stands 0.8 above the ground along the surface's normal.
#pragma once
#include "game/weapons/launcher/GM_LauncherImpactMine.h"

class gmLauncherImpactDropMine : public gmLauncherImpactMine {
 public:
  enum State { State_Armed = 0, State_CountingDown = 1, State_Exploding = 2, State_Exploded = 3 };
  static constexpr float c_weaponDetectorLift = 0.8f;

  using gmLauncherImpactMine::gmLauncherImpactMine;

  // Armed: its time runs out into a count-down; counting down: to the explosion; exploding: the blast;
  // exploded: reset and false.
  bool Update(float dt) override;
  // The base's, both detectors off, the effect ended.
  void Reset() override;
  void HitCreatureBase(const plCollisionEvent& event, gmCreatureBase* creature) override;
  void HitTakeDamageBase(const plCollisionEvent& event, gmTakeDamageBase* taker) override;
  void HitByWeapon(const plCollisionEvent& event) override;

  void SetData(gmCreatureBase* owner) { m_owner = owner; }
  // Set to go off at its next update.
  void SetExploding() { m_state = State_Exploding; }

 protected:
  // The trigger sphere at "TriggerRadius" on the mine, the weapon detector 0.8 along the normal.
  void PlaceDetectors(const mlVector3D& position, const mlVector3D& normal) override;

 private:
  void StartCountDown();
  void GoOff();
};
