#include "game/weapons/launcher/GM_LauncherImpactDropMine.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

void gmLauncherImpactDropMine::PlaceDetectors(const mlVector3D& position, const mlVector3D& normal) {
  SizeCreatureDetector();
  MoveDetectors(position, position + normal * c_weaponDetectorLift);
}

void gmLauncherImpactDropMine::StartCountDown() {
  m_state = State_CountingDown;
  Trigger();
  m_countDown = CountDownTime();
}

void gmLauncherImpactDropMine::GoOff() {
  if (m_state != State_Armed && m_state != State_CountingDown) return;
  m_state = State_Exploding;
  Trigger();
  m_countDown = CountDownTime();
}

void gmLauncherImpactDropMine::HitCreatureBase(const plCollisionEvent&, gmCreatureBase* creature) {
  if (m_state == State_Armed && creature != nullptr) StartCountDown();
}

void gmLauncherImpactDropMine::HitTakeDamageBase(const plCollisionEvent&, gmTakeDamageBase*) {
  GoOff();
}

void gmLauncherImpactDropMine::HitByWeapon(const plCollisionEvent&) {
  GoOff();
}

bool gmLauncherImpactDropMine::Update(float dt) {
  switch (m_state) {
    case State_Armed:
      m_time -= dt;
      if (m_time <= 0.0f) StartCountDown();
      break;
    case State_CountingDown:
      m_countDown -= dt;
      if (m_countDown <= 0.0f) m_state = State_Exploding;
      break;
    case State_Exploding:
      Explode(gmSoundID_DropMine_Explode);
      m_state = State_Exploded;
      break;
    case State_Exploded:
      Reset();
      return false;
    default:
      break;
  }
  return true;
}

void gmLauncherImpactDropMine::Reset() {
  gmLauncherImpact::Reset();
  DisableDetectors();
  EndEffect();
}
