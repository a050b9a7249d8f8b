/*
 * Runs the charge through the phases 0, 1, 2, 3, 4, 6, 5 and 7, in that order. Each Update counts
 * the time, lets the triggers advance the phase, moves the body by the phase just reached and last
 * feeds the trail. From the hop on, m_elapsed against m_chargeTime both places the body on the arc
 * and decides when the frozen attack animation resumes. The hop alters the ground mode, the
 * playback speed and the effect switcher, so the later phases or SnapStop must put them back.
 */
#include "game/ai/commands/GM_MeleeSwordChargeCommand.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/enemies/commands/GM_SlideHelper.h"

#include <algorithm>

gmMeleeSwordChargeCommand::gmMeleeSwordChargeCommand(gmActorSimple* actor, const gmMeleeSwordChargePublicData* data)
    : gmMeleeSwordCommand(actor, data, c_name), m_data(data) {}

// Defined here, where gmAnimationTimeTrigger is a complete type, because the unique_ptr members
// need that to delete their triggers.
gmMeleeSwordChargeCommand::~gmMeleeSwordChargeCommand() = default;

void gmMeleeSwordChargeCommand::Initialise() {
  InitialiseSword([this](gmAnimationMixer& mixer) {
    m_runEndTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->runAnim, m_data->runEndTime);
    m_holdTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->attackAnim, m_data->holdTime);
    m_strikeTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->attackAnim, m_data->strikeTime);
    m_followThroughTrigger =
        gmMeleeSwordHelper::MakeTrigger(mixer, m_data->attackAnim, m_data->followThroughEndTime);
  });
}

bool gmMeleeSwordChargeCommand::Interruptable() {
  // Phase 5 comes after 6 but is numbered below it, so the move cannot be interrupted again until
  // phase 7.
  return InterruptableOutside(6);
}

bool gmMeleeSwordChargeCommand::StartCommand() {
  return StartAimed("charges", c_hopSpeed, c_standOff);
}

void gmMeleeSwordChargeCommand::Update(float dt) {
  gmAnimationMixer* mixer = BeginUpdate(dt);
  if (mixer == nullptr) return;
  gmActorSimple* actor = GetActor();
  switch (m_state) {
    case 0:
      Open(*mixer, m_data->runAnim, m_runEndTrigger.get(), m_targetPosition, dt);
      break;
    case 1:
      if (gmMeleeSwordHelper::Fired(m_runEndTrigger.get())) {
        m_sword.TurnTowards(m_targetPosition, dt);
        m_sword.Retarget(c_hopSpeed, c_standOff, m_targetPosition, dt);
        const mlVector3D from = actor->GetPosition();
        // Retarget must come first, as both the time and the arc use its point. A hop of 30 units
        // takes 30 / 60 = 0.5 s.
        m_chargeTime = (m_targetPosition - from).Magnitude() / c_hopSpeed;
        actor->SetGroundMode(0);
        // The clock restarts so that the hop's fraction begins at 0; the trail's progress starts
        // again with it.
        m_elapsed = 0.0f;
        mixer->StopAnim(m_data->runAnim);
        gmMeleeSwordHelper::StartAnim(*mixer, m_data->attackAnim);
        const float length = mixer->GetLength(m_data->attackAnim);
        if (length > 0.0f) mixer->SetPercent(m_data->attackAnim, m_data->attackStartOffset / length);
        const mlVector3D raised = (from + m_targetPosition) * 0.5f + mlVector3D(0.0f, 0.0f, c_arcLift);
        // At the middle of the curve the two inner points weigh 3/8 each, so a lift of 4.0 raises
        // it by 0.75 * 4.0 = 3.0.
        m_arc.Set(from, raised, raised, m_targetPosition);
        gmMeleeSwordHelper::Arm(m_holdTrigger.get());
        m_sword.Say("hops %.2f in %.3f s", static_cast<double>((m_targetPosition - from).Magnitude()),
                    static_cast<double>(m_chargeTime));
        m_state = 2;
      }
      break;
    case 2:
      FaceTargetWhileAway(dt);
      m_sword.DashBlur();
      if (gmMeleeSwordHelper::Fired(m_holdTrigger.get())) {
        mixer->SetPlaybackSpeed(m_data->attackAnim, 0.0f);
        m_state = 3;
      }
      break;
    case 3:
      m_sword.UpdateEffectSwitcher();
      // With a hop of 0.5 s, holdTime 0.4 and strikeTime 0.6, the animation resumes once 0.3 s
      // have passed. If the hop is shorter than that remainder, it resumes on the first frame of
      // this phase.
      if (m_elapsed > m_chargeTime - (m_data->strikeTime - m_data->holdTime)) {
        mixer->SetPlaybackSpeed(m_data->attackAnim, 1.0f);
        gmMeleeSwordHelper::Arm(m_strikeTrigger.get());
        m_state = 4;
      }
      break;
    case 4: {
      const bool struck = gmMeleeSwordHelper::Fired(m_strikeTrigger.get());
      m_sword.UpdateEffectSwitcher();
      // Called before the strike is handled, so the blade is placed at least once even when the
      // trigger fires on this phase's first frame.
      m_sword.SwordOn(gmMeleeSwordHelper::c_heavyAttack);
      if (struck) {
        m_sword.ImpactShake();
        m_sword.RestoreDashBlur();
        m_sword.SwordOff();
        actor->SetGroundMode(1);
        gmMeleeSwordHelper::Arm(m_followThroughTrigger.get());
        m_sword.Say("strikes");
        m_state = 6;
      }
      break;
    }
    case 6:
      if (gmMeleeSwordHelper::Fired(m_followThroughTrigger.get())) m_state = 5;
      break;
    default:
      RecoverOrEnd(*mixer, m_data->attackAnim, m_data->recoverAnim, 5, 7, dt);
  }
  DoTranslation(dt);
  FeedTrail(*mixer, m_data->attackAnim);
}

void gmMeleeSwordChargeCommand::DoTranslation(float dt) {
  gmActorSimple* actor = GetActor();
  anAnimationActor* node = GetAnimActor();
  switch (m_state) {
    case 1:
      WalkTowardsTarget(c_runSpeed, dt);
      m_moving = true;
      break;
    case 2:
    case 3:
    case 4: {
      // A hop of no length counts as finished, which avoids dividing by zero; the clamp holds the
      // body at the arc's end if the strike comes late.
      const float u = m_chargeTime > 0.0f ? std::clamp(m_elapsed / m_chargeTime, 0.0f, 1.0f) : 1.0f;
      if (node != nullptr) node->SetPosition(m_arc.GetPoint(u));
      m_moving = true;
      break;
    }
    case 6:
      if (node != nullptr) node->SetPosition(actor->GetPosition() + gmSlideHelper::Forward(*actor) * (c_runSpeed * dt));
      m_moving = true;
      break;
    default:
      m_moving = false;
  }
}

void gmMeleeSwordChargeCommand::SnapStop() {
  if (!m_active) return;
  m_sword.RestoreDashBlur();
  // A stop in phase 3 finds the animation frozen at speed 0, and one during the hop finds ground
  // mode 0, so both are reset whatever the phase.
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) mixer->SetPlaybackSpeed(m_data->attackAnim, 1.0f);
  GetActor()->SetGroundMode(1);
  StopSword({m_data->runAnim, m_data->attackAnim, m_data->recoverAnim}, c_finalState);
}
