/*
 * Runs the look about as a small state machine over the current animation. Start picks the mode
 * and first animation from the creature's AI state and plays it. On a body with a mixer, Update
 * watches for its end and lets AnimEnded chain the second look or call Stop. Without a mixer
 * Update does nothing, and IsActive reads the animation controller instead of the active flag.
 */
#include "game/actors/commands/GM_SearchCommand_Animated.h"

#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <cmath>

bool gmSearchCommand_Animated::Start() {
  gmActorSimple* actor = GetActor();
  m_active = true;
  const auto* creature = dynamic_cast<const gmCreatureAI*>(actor->GetCreature());
  if (creature != nullptr && creature->IsStateFlagSet(gmCreatureAI::AISTATE_SEARCH)) {
    // Left then right stands unless the test below finds a side, so it also serves a creature with
    // no knowledge model or no target in mind.
    m_mode = Mode_LookLeftThenRight;
    m_currentAnim = m_lookLeftAnim;
    const gmKnowledgeModel* knowledge = creature->GetKnowledgeModel();
    if (knowledge != nullptr && knowledge->MindfulOfTarget()) {
      const mlVector3D f = actor->GetOrientation().TransformVectorX();
      const mlVector3D e = knowledge->GetOpponentOrientation().TransformVectorX();
      // The absolute value treats facing along and facing against the actor's line alike: 180
      // degrees apart gives 1 and keeps both looks, 90 degrees gives 0 and picks one side.
      if (std::fabs(f.x * e.x + f.y * e.y + f.z * e.z) < c_oneSideCosine) {
        // The sign of the cross product about Z gives the side. With the actor facing +X (1, 0)
        // and the enemy +Y (0, 1) it is 0 - 1 = -1, so left; zero also counts as left.
        if (e.x * f.y - e.y * f.x <= 0.0f) {
          m_mode = Mode_LookLeft;
          m_currentAnim = m_lookLeftAnim;
        } else {
          m_mode = Mode_LookRight;
          m_currentAnim = m_lookRightAnim;
        }
      }
    }
  } else {
    m_mode = Mode_Search;
    m_currentAnim = m_searchAnim;
  }
  StartCurrentAnim();
  m_elapsed = 0.0f;
  static const char* const c_lookNames[] = {"looks left", "looks right", "looks left then right", "looks about"};
  // The mode indexes the name table, so its entries must keep the order of the Mode values;
  // Mode_None has no entry, but each path above sets another mode.
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmSearchCommand_Animated: %d %s (animation %d)\n",
                                                              Id(), c_lookNames[m_mode], m_currentAnim));
  if (m_startSound != 0) {
    if (gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance())
      sounds->PlayVoice(static_cast<gmSoundID>(m_startSound), actor->GetPosition(), true, c_soundPriority, false,
                        false);
  }
  StartCommand();
  return true;
}

void gmSearchCommand_Animated::StartCurrentAnim() {
  gmActorSimple* actor = GetActor();
  if (gmAnimationMixer* mixer = actor->GetMixer())
    mixer->StartAnim(m_currentAnim, c_defaultStartAnimDesc);
  else if (m_currentAnim != -1)
    actor->StartAnim(m_currentAnim, 1.0f, false);
}

// Uses the mixer without a null test, so call it only for a body that has one, as Update does.
void gmSearchCommand_Animated::AnimEnded() {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (m_mode == Mode_LookLeftThenRight && m_currentAnim == m_lookLeftAnim) {
    mixer->StopAnim(m_currentAnim);
    m_currentAnim = m_lookRightAnim;
    // The second look is the last one, also when both looks are the same animation.
    m_mode = Mode_LookRight;
    StartCurrentAnim();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmSearchCommand_Animated: %d looks right after %.1f s (animation %d)\n", Id(),
        static_cast<double>(m_elapsed), m_currentAnim));
  } else {
    Stop();
  }
}

void gmSearchCommand_Animated::Update(float dt) {
  gmActorSimple* actor = GetActor();
  gmAnimationMixer* mixer = actor->GetMixer();
  if (mixer == nullptr || !m_active) return;
  m_elapsed += dt;
  // A missing left look ends the whole search here; the right look is not tried.
  if (m_currentAnim == -1) {
    Stop();
    return;
  }
  if (mixer->FinishesWithinTime(m_currentAnim, dt)) {
    AnimEnded();
    return;
  }
  const auto* creature = actor->GetCreature();
  if (creature == nullptr || !creature->IsOfCreatureType(c_shieldArmType)) return;
  if (mixer->GetPlaybackType(m_currentAnim) != anAnimationPlaybackType_Loop) return;
  const float length = mixer->GetLength(m_currentAnim);
  if (length <= 0.0f) return;
  const float speed = std::fabs(mixer->GetPlaybackSpeed(m_currentAnim));
  // A loop is ended one update before it would wrap. With length 2, speed 1 and dt 0.1 the
  // threshold is 1.9 / 2 = 0.95 of the play position.
  if (mixer->GetPercent(m_currentAnim) > (length - speed * dt) / length) AnimEnded();
}

bool gmSearchCommand_Animated::IsActive() {
  if (GetActor()->GetMixer() != nullptr) return m_active;
  if (m_currentAnim == -1) return false;
  const anAnimationController* controller = GetAnimController(m_currentAnim);
  return controller != nullptr && controller->IsPlaying();
}

void gmSearchCommand_Animated::Stop() {
  gmActorSimple* actor = GetActor();
  if (gmAnimationMixer* mixer = actor->GetMixer()) {
    mixer->StopAnim(m_searchAnim);
    mixer->StopAnim(m_lookLeftAnim);
    mixer->StopAnim(m_lookRightAnim);
  } else if (m_currentAnim != -1) {
    actor->StopAnim(m_currentAnim);
  }
  // The flag is tested before it is cleared, so a repeated Stop logs nothing more.
  if (m_active)
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmSearchCommand_Animated: %d ends its search after %.1f s\n", Id(), static_cast<double>(m_elapsed)));
  m_active = false;
}

int gmSearchCommand_Animated::Id() const { return gmCreatureBase::ObjectIdOf(GetActor()->GetCreature()); }
