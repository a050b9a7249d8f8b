/*
 * Sums decaying oscillations into an offset for the view's camera and drives the controller's
 * vibration from them. AddShake merges each request into a record with the same parameters or
 * opens a new one, and DoUpdate advances every record and adds up their offsets. Records are kept
 * after their shake dies down, so a later request of the same kind finds its old phase and adds to
 * what amplitude is left.
 */
#include "game/render/cameras/GM_ShakeScript.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"

#include <algorithm>
#include <cmath>

namespace gmShakeScriptImpl {

bool SameShake(const gmCameraShakeParameters& a, const gmCameraShakeParameters& b) {
  // The limit is not compared: a request that differs only there joins the record and is held to
  // the limit stored first.
  return a.period.x == b.period.x && a.period.y == b.period.y && a.period.z == b.period.z && a.decay == b.decay &&
         a.scale == b.scale && a.further1 == b.further1 && a.further2 == b.further2;
}

// View 0's camera field of view before any widescreen widening; none without view 0.
bool ViewZeroFieldOfView(float& fieldOfView) {
  const gmViewManager* views = gmViewManager::GetInstance();
  const gmView* view = views != nullptr ? views->GetView(0) : nullptr;
  if (view == nullptr) return false;
  fieldOfView = view->GetCamera()->GetFieldOfViewBeforeWidescreen();
  return true;
}

}  // namespace gmShakeScriptImpl

gmShakeScript::gmShakeScript() {
  // An additive script supplies offsets, so the field of view and up vector are zero and add
  // nothing.
  m_fieldOfView = 0.0f;
  m_upVector = mlVector3DZero;
  SetAdditive(true);
}

gmShakeScript* gmShakeScript::GetViewShakeScript(int view) {
  const gmViewManager* views = gmViewManager::GetInstance();
  const gmView* found = views != nullptr ? views->GetView(view) : nullptr;
  return found != nullptr ? found->GetShakeScript() : nullptr;
}

void gmShakeScript::AddShake(const mlVector3D& amplitude, const gmCameraShakeParameters& parameters) {
  using namespace gmShakeScriptImpl;
  // The phase wraps by whole periods: a period that is not positive would never end it.
  if (!(parameters.period.x > 0.0f) || !(parameters.period.y > 0.0f) || !(parameters.period.z > 0.0f)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmShakeScript::AddShake: period (%g, %g, %g) not above 0\n", parameters.period.x, parameters.period.y,
        parameters.period.z));
    qorFatalErrorMinimal();
  }
  ShakeRecord* record = nullptr;
  for (int i = 0; i < m_recordCount && record == nullptr; ++i) {
    if (SameShake(m_records[i].parameters, parameters)) record = &m_records[i];
  }
  if (record == nullptr) {
    // With the table full, a new kind of shake is dropped, while kinds already recorded can still
    // grow.
    if (m_recordCount >= c_maxRecords) return;
    record = &m_records[m_recordCount++];
    record->parameters = parameters;
    record->phase = mlVector3DZero;
    record->amplitude = mlVector3DZero;
  }
  record->amplitude += amplitude;
  const float limit = record->parameters.limit;
  // Repeated requests cannot build up without bound: 0.8 plus 0.5 under a limit of 1 stays at 1.
  for (int axis = 0; axis < 3; ++axis) record->amplitude[axis] = std::clamp(record->amplitude[axis], -limit, limit);
}

void gmShakeScript::DoUpdate(float dt, const mlVector3D&, const mlQuaternion&, float) {
  m_position = mlVector3DZero;
  m_focusPoint = mlVector3DZero;
  m_rumbleStrength = 0.0f;
  float fieldOfView = 0.0f;
  // At any other field of view the records stand still, neither moving on nor decaying, and the
  // offset and rumble stay zero.
  if (!gmShakeScriptImpl::ViewZeroFieldOfView(fieldOfView) || fieldOfView != c_shakingFieldOfView) return;
  float strongest = 0.0f;
  for (int i = 0; i < m_recordCount; ++i) {
    ShakeRecord& record = m_records[i];
    const gmCameraShakeParameters& p = record.parameters;
    mlVector3D offset;
    for (int axis = 0; axis < 3; ++axis) {
      const float period = p.period[axis];
      float& phase = record.phase[axis];
      phase += dt;
      // A long step wraps at once rather than period by period.
      if (phase > 64.0f * period) phase = std::fmod(phase, period);
      while (phase > period) phase -= period;
      const float c = mlCosFast(mlAngleNormalise(mlTwoPi * phase / period));
      // Decay is applied once per update, not per second: a factor of 0.9 leaves about 35% after
      // ten updates.
      record.amplitude[axis] *= p.decay;
      offset[axis] = record.amplitude[axis] * c * p.scale;
    }
    // Position and focus move by the same amount, so the view shifts without turning.
    m_position += offset;
    m_focusPoint += offset;
    // The rumble takes the strongest record, not the sum, and uses the amplitude without the
    // cosine, so it does not pulse with the wave. With all three axes at the limit the ratio is
    // about 1.73, not 1.
    strongest = std::max(strongest, record.amplitude.Magnitude() / p.limit);
  }
  m_rumbleStrength = strongest / c_rumbleDivisor;
  if (strongest > 0.0f && gmMetaGame::GetCurrentState() == c_playingState) {
    if (gmInputManager* input = gmInputManager::GetInstance()) input->Vibrate(-1, m_rumbleStrength, 0.0f);
  }
}
