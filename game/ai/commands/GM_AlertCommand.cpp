/*
 * Start records the body's orientation and the signed angle to the alert position, then starts the
 * animation and the optional voice line. Update reads the animation's progress and sets the body
 * to the matching part of that angle. The animation runs on the actor's mixer if there is one and
 * otherwise on a controller, and each step has a branch for both.
 */
#include "game/ai/commands/GM_AlertCommand.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>
#include <cmath>

gmAlertCommand::gmAlertCommand(gmActorSimple* actor)
    : gmCommandBase(actor), m_staticData(new gmAlertCommandStaticData) {}

gmAlertCommand::~gmAlertCommand() {
  delete m_staticData;
}

void gmAlertCommand::Initialise() {
  if (m_initialised) return;
  if (GetActor()->GetMixer() == nullptr && GetAnimController(m_staticData->anim) == nullptr) qorFatalErrorMinimal();
}

bool gmAlertCommand::Start(const mlVector3D& position) {
  m_active = true;
  m_alertPosition = position;
  anAnimationActor* node = GetAnimActor();
  const mlTransform* t = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  const mlTransform transform = t != nullptr ? *t : mlTransform();
  m_startOrientation = transform.GetRotation();

  mlVector3D d = position - transform.GetTranslation();
  m_turnAngle = 0.0f;
  // On the body's own position there is no direction to turn to.
  if (d.NormaliseSafe()) {
    const mlMatrix3x4& m = transform.GetMatrix();
    mlVector3D x = m.row0;
    mlVector3D y = m.row1;
    // The matrix rows carry the scale, so it is divided out to give unit axes; otherwise the dot
    // product below would not be a cosine.
    const float scale = transform.GetScale();
    if (scale != 1.0f) {
      x = x * (1.0f / scale);
      y = y * (1.0f / scale);
    }
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp. acos
    // yields only 0 to pi, so the Y axis supplies the sign: a point straight along -Y gives 1.57
    // and then -1.57.
    m_turnAngle = std::acos(std::clamp(d * x, -1.0f, 1.0f));
    if (d * y < 0.0f) m_turnAngle = -m_turnAngle;
  }

  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    mixer->StartAnim(m_staticData->anim, gmStartAnimDesc{1.0f, false, c_fadeIn, 1.0f});
  else
    GetActor()->StartAnim(m_staticData->anim, 1.0f, false);
  if (m_staticData->sound != gmSoundID_None) {
    if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
      player->PlayVoice(m_staticData->sound, transform.GetTranslation(), true, 5,
                        false, false);
  }
  StartCommand();
  return true;
}

void gmAlertCommand::Update(float dt) {
  if (!IsActive()) return;
  anAnimationActor* node = GetAnimActor();
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  float progress = 0.0f;
  if (mixer != nullptr) {
    progress = mixer->GetPercent(m_staticData->anim);
  } else if (anAnimationController* controller = GetAnimController(m_staticData->anim)) {
    const float length = controller->GetLength();
    // An animation of zero length counts as finished, which gives the full turn and avoids a
    // division by zero.
    progress = length > 0.0f ? controller->GetTime() / length : 1.0f;
  }
  if (node != nullptr) {
    // Going back to the start orientation before rotating makes each frame's turn absolute, so
    // nothing accumulates. The weight w is 0 at progress 0, about 0.15 at 0.25, 0.5 at 0.5 and 1
    // at the end.
    node->SetOrientation(m_startOrientation);
    const float w = 0.5f * (1.0f - std::cos(3.14159265f * progress));
    node->Rotate(gxSceneNode::kRotateLocal, mlAxis::Z, w * m_turnAngle);
  }
  // A mixer without the animation ends the alert at once rather than leaving it active for good.
  if (mixer != nullptr && mixer->FinishesWithinTime(m_staticData->anim, dt)) {
    m_active = false;
    mixer->StopAnim(m_staticData->anim);
  }
}

// With a mixer the flag decides; without one the controller's playing state does, and m_active is
// not consulted.
bool gmAlertCommand::IsActive() {
  if (GetActor()->GetMixer() != nullptr) return m_active;
  const anAnimationController* controller = GetAnimController(m_staticData->anim);
  return controller != nullptr && controller->IsPlaying();
}

// The body keeps the orientation that the last Update gave it; neither the start orientation nor
// the full turn is applied.
void gmAlertCommand::SnapStop() {
  m_active = false;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    mixer->StopAnim(m_staticData->anim);
  } else if (const anAnimationController* controller = GetAnimController(m_staticData->anim);
             controller != nullptr && controller->IsPlaying()) {
    GetActor()->StopAnim(m_staticData->anim);
  }
}
