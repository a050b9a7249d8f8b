/*
 * Steps a laid mine through its states: contacts and the clock only change the state, and the
 * blast itself happens in Update. A creature starts the count-down, while an object or a shot goes
 * straight to the exploding state, and both ways lead to the same Explode call. Contacts that come
 * once the mine is exploding are ignored.
 */
#include "game/weapons/launcher/GM_LauncherImpactDropMine.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

#include <string>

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
  // Only an armed mine responds, so a creature that keeps touching it does not restart the
  // count-down.
  if (m_state != State_Armed || creature == nullptr) return;
  StartCountDown();
  ReportTrigger("is walked into: it counts down");
}

void gmLauncherImpactDropMine::HitTakeDamageBase(const plCollisionEvent&, gmTakeDamageBase*) {
  // Checked here as well as in GoOff so that a late contact does not report another trigger.
  if (m_state != State_Armed && m_state != State_CountingDown) return;
  GoOff();
  ReportTrigger("is struck by an object");
}

void gmLauncherImpactDropMine::HitByWeapon(const plCollisionEvent& event) {
  if (m_state != State_Armed && m_state != State_CountingDown) return;
  GoOff();
  const plCollisionMaterial* material = event.GetMaterial();
  // (The shared format buffer is copied before the line is made of it.)
  const std::string what = material != nullptr
                               ? std::string(qorInternal::FormatDebugString("is shot (material 0x%x)", material->typeAttributes))
                               : std::string("is shot");
  ReportTrigger(what.c_str());
}

bool gmLauncherImpactDropMine::Update(float dt) {
  switch (m_state) {
    case State_Armed:
      m_time -= dt;
      if (m_time <= 0.0f) StartCountDown();
      break;
    case State_CountingDown:
      m_countDown -= dt;
      // With a count-down of 1.0 and dt 0.4 the third update sets exploding, the fourth explodes,
      // and the fifth resets and returns false.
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
