/*
 * Fades one controller in and out and settles which components of an instrument may play together.
 * FadeIn asks the instrument's other components for objections, makes the conflicting ones give
 * way and starts a ramp; Update then advances the ramp and hands weight and time to the
 * controller. Wanting to be active and being active are separate flags: a component that was
 * refused or pushed out keeps its wish, and the instrument can bring it back when another one
 * fades out. Neutrals fade along with their component, so a chain of neutrals must not loop back
 * on itself.
 */
#include "animation/instruments/HI_Component.h"

#include "animation/AN_AnimationActor.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_Instrument.h"
#include "animation/instruments/HI_Templates.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"

#include <cmath>

namespace {

// The answers of the controller pass-throughs for a component without a controller.
constexpr float kNoControllerSpeed = 1.0f;
constexpr anAnimationPlaybackType kNoControllerPlaybackType = static_cast<anAnimationPlaybackType>(4);
constexpr float kNoControllerWeight = 666.0f;

}  // namespace

hiComponent::hiComponent(const qorString& name, const qorString& instrumentName, const qorString& animationName,
                         hiComponent* lead, hiActor* owner)
    : m_owner(owner), m_lead(lead != nullptr ? lead : this), m_name(name) {
  m_instrument = owner->GetInstrument(instrumentName);
  if (m_instrument == nullptr) {
    qorPlatformOutputDebugString(
        qorFormatString("hiComponent: the actor has no instrument \"%s\"\n", instrumentName.c_str()).c_str());
    qorFatalErrorMinimal();
  }
  // The controller is sought among those the actor already has, so the instrument's sets must be
  // registered through FinaliseSplits before components are created.
  m_controller = m_instrument->GetController(animationName);
  SetupController();
}

void hiComponent::FastSetup(hiComponent*, hiComponent* lead, hiActor* owner, const hiComponent_Template* t) {
  m_owner = owner;
  m_lead = lead != nullptr ? lead : this;
  m_instrument = owner->GetInstrument(t->instrumentIndex);
  const anAnimationActor* actor = owner->GetAnimationActor();
  // An index at or past the actor's controller count leaves the component without a controller,
  // and FadeIn and FadeOut then do nothing.
  m_controller = t->controllerIndex < actor->GetControllerCount() ? actor->GetController(t->controllerIndex) : nullptr;
  SetupController();
}

void hiComponent::SetupController() {
  if (m_controller != nullptr) {
    m_controller->SetSpeed(0.0f);
    m_controller->SetPlaybackType(anAnimationPlaybackType_Hold);
  }
  if (m_instrument != nullptr) m_instrument->RegisterComponent(this);
}

void hiComponent::FadeIn(float time) {
  if (m_controller == nullptr) return;
  m_wantsToBeActive = true;
  // Moving ahead of its equals makes the latest request the first one FadeInNewComponent finds.
  m_instrument->BubbleUpComponent(this);
  bool refused = false;
  for (int i = 0; i < m_instrument->GetComponentCount() && !refused; ++i) {
    refused = m_instrument->GetComponent(i)->RejectActivate(this);
  }
  // Asking everyone first and only then making them respond means that a refusal leaves the others
  // undisturbed.
  if (!refused) {
    for (int i = 0; i < m_instrument->GetComponentCount(); ++i)
      m_instrument->GetComponent(i)->RespondToActivate(this, time);
    m_active = true;
  }
  if (m_controller->GetPlaybackType() == anAnimationPlaybackType_Once) m_controller->SetTime(0.0f);
  m_controller->SetPlaying(m_active);
  m_controller->SetWeight(m_tweenWeight * m_weight);
  // A refused component that was not already active stops here with its wish still set.
  if (!m_active) return;
  m_fading = true;
  // The ramp starts from the present weight, so a fade-out interrupted at 0.4 rises from 0.4
  // without a jump.
  m_fadeStart = m_tweenWeight;
  m_fadeTarget = 1.0f;
  m_fadeElapsed = 0.0f;
  m_fadeDuration = time;
  if (m_neutral != nullptr) m_neutral->FadeIn(time);
}

void hiComponent::StartFadeOut(float time) {
  if (m_active && m_tweenWeight != 0.0f) {
    m_fading = true;
    m_fadeStart = m_tweenWeight;
    m_fadeTarget = 0.0f;
    m_fadeElapsed = 0.0f;
    m_fadeDuration = time;
    return;
  }
  // Nothing is audible in the pose at weight 0, so there is no ramp to run and the component ends
  // at once.
  m_active = false;
  if (m_controller != nullptr) m_controller->SetPlaying(false);
}

void hiComponent::ForceFadeOut(float time) {
  if (m_neutral != nullptr) m_neutral->ForceFadeOut(time);
  StartFadeOut(time);
}

void hiComponent::FadeOut(float time) {
  if (m_controller == nullptr) return;
  const bool wanted = m_wantsToBeActive;
  // The wish is cleared before a successor is sought, otherwise FadeInNewComponent could pick this
  // same component again. The saved value limits the search to components that were still wanted,
  // so one that had already been pushed out calls nobody in.
  m_wantsToBeActive = false;
  if (m_neutral != nullptr) m_neutral->FadeOut(time);
  if (m_active) {
    ForceFadeOut(time);
    if (wanted && m_mixType != 0 && m_mixType != 1) m_instrument->FadeInNewComponent(time);
  } else {
    m_controller->SetPlaying(false);
  }
}

bool hiComponent::RejectActivate(const hiComponent* newcomer) const {
  if (!m_active || !m_wantsToBeActive || newcomer == this) return false;
  // Comparisons are strict, so equal priority never refuses. A holder of type 2 at 0.7 refuses a
  // type 2 newcomer at 0.5 but not one at 0.7, while a holder of type 3 refuses types 1 and 2
  // whatever their priority.
  switch (m_mixType) {
    case 2:
      return newcomer->m_mixType == 2 && newcomer->m_priority < m_priority;
    case 3:
      return (newcomer->m_mixType != 0 && newcomer->m_mixType != 3) ||
             (newcomer->m_mixType == 3 && newcomer->m_priority < m_priority);
    default:
      return false;
  }
}

void hiComponent::RespondToActivate(const hiComponent* newcomer, float time) {
  if (!m_active || newcomer == this) return;
  const hiStateMixType n = newcomer->m_mixType;
  bool givesWay = false;
  // Priority is not compared again, because FadeIn gets here only when nobody refused. A newcomer
  // of type 3 clears active components of types 1, 2 and 3, one of type 2 clears 2 and 3, and one
  // of type 1 clears only 3.
  switch (m_mixType) {
    case 1:
      givesWay = n == 3;
      break;
    case 2:
      givesWay = n != 0 && n != 1;
      break;
    case 3:
      givesWay = n != 0;
      break;
    default:
      break;
  }
  if (givesWay) ForceFadeOut(time);
}

void hiComponent::Update(float dt) {
  // Only FadeIn sets m_active, and it returns early without a controller, so the code below can
  // rely on having one.
  if (!m_active) return;
  if (m_fading) {
    m_fadeElapsed += dt;
    if (m_fadeElapsed <= m_fadeDuration) {
      // A fade of no length that has not yet seen time pass stays where it began.
      const float s = m_fadeDuration > 0.0f ? m_fadeElapsed / m_fadeDuration : 0.0f;
      // The cubic eases both ends of the fade. From 0 to 1 over 0.4 seconds, 0.1 seconds gives s =
      // 0.25 and a weight of about 0.156, and half the time gives exactly 0.5.
      m_tweenWeight = m_fadeStart + (m_fadeTarget - m_fadeStart) * (3.0f * s * s - 2.0f * s * s * s);
    } else {
      m_fading = false;
      m_tweenWeight = m_fadeTarget;
      m_fadeElapsed = 0.0f;
      m_fadeDuration = 0.0f;
    }
    // Only a fade towards 0 ends the component: a fade-in that has not yet seen time pass stays on.
    if (m_tweenWeight <= 0.0f && m_fadeTarget <= 0.0f) {
      m_active = false;
      if (m_controller != nullptr) {
        if (m_controller->GetPlaybackType() == anAnimationPlaybackType_Once) m_controller->SetTime(0.0f);
        m_controller->SetPlaying(false);
        m_controller->SetWeight(m_tweenWeight * m_weight);
      }
      return;
    }
  }
  if (m_autoTweenOut && !IsFadingOut()) {
    // Taking at least the frame's own length keeps a long frame from stepping over the end of the
    // animation before the fade starts.
    const float window = dt > m_autoTweenOutTime ? dt : m_autoTweenOutTime;
    if (m_controller->FinishesWithinTime(window)) {
      // The window is animation time, the fade real time; a lead standing still fades over the window.
      const float speed = std::fabs(m_lead->GetPlaybackSpeed());
      // With a window of 0.2 and a lead at speed 2, the fade lasts 0.1 seconds.
      FadeOut(speed > 0.0f ? window / speed : window);
    }
  }
  if (!m_controller->IsPlaying()) {
    // An animation that stopped by itself starts its end fade once; later frames find the fade
    // running and leave it alone.
    if (!m_fading) FadeOut(kEndFadeTime);
    return;
  }
  // Suspension only mutes the weight: fade and time keep advancing, so the component resumes at
  // the point they have reached.
  m_controller->SetWeight(m_instrument->IsSuspended() ? 0.0f : m_weight * m_tweenWeight);
  const anAnimationController* lead = m_lead->m_controller;
  if (m_lead == this) {
    m_controller->SetTime(m_controller->GetTime());
  } else {
    const float leadLength = lead != nullptr ? lead->GetLength() : 0.0f;
    // A lead at 0.5 of 2 seconds gives 0.25, which puts a 4-second follower at 1.0. A lead without
    // a controller or length keeps the follower at its start.
    const float p = leadLength > 0.0f ? lead->GetTime() / leadLength : 0.0f;
    m_controller->SetTime(p * m_controller->GetLength());
  }
}

void hiComponent::SetTweenWeight(float weight) {
  m_tweenWeight = weight;
  m_fading = false;
}

void hiComponent::SetPriority(float priority) {
  m_priority = priority;
  if (m_instrument != nullptr) m_instrument->SortComponents();
}

void hiComponent::SetAnimationPriority(float priority) {
  if (m_controller != nullptr) m_controller->SetPriority(priority);
}

void hiComponent::SetAutoTweenOut(bool on, float time) {
  m_autoTweenOut = on;
  m_autoTweenOutTime = time;
}

void hiComponent::SetPlaybackSpeed(float speed) {
  if (m_controller != nullptr) m_controller->SetSpeed(speed);
}

float hiComponent::GetPlaybackSpeed() const {
  return m_controller != nullptr ? m_controller->GetSpeed() : kNoControllerSpeed;
}

void hiComponent::SetPlaybackType(anAnimationPlaybackType type) {
  if (m_controller != nullptr) m_controller->SetPlaybackType(type);
}

anAnimationPlaybackType hiComponent::GetPlaybackType() const {
  return m_controller != nullptr ? m_controller->GetPlaybackType() : kNoControllerPlaybackType;
}

void hiComponent::SetPlayReverse(bool reverse) {
  if (m_controller != nullptr) m_controller->SetBackwards(reverse);
}

bool hiComponent::GetPlayReverse() const {
  return m_controller != nullptr && m_controller->IsBackwards();
}

float hiComponent::GetTime() const {
  return m_controller != nullptr ? m_controller->GetTime() : 0.0f;
}

float hiComponent::GetLength() const {
  return m_controller != nullptr ? m_controller->GetLength() : 0.0f;
}

float hiComponent::GetPercent() const {
  const float length = GetLength();
  return length > 0.0f ? GetTime() / length : 0.0f;
}

void hiComponent::SetPercent(float percent) {
  // The value is a fraction as GetPercent returns it, not 0 to 100. On a playing component that
  // follows another lead, the next Update overwrites the time.
  if (m_controller != nullptr) m_controller->SetTime(percent * m_controller->GetLength());
}

bool hiComponent::FinishesWithinTime(float time) const {
  return m_controller == nullptr || m_controller->FinishesWithinTime(time);
}

float hiComponent::GetQuillonWeight() const {
  // This is the controller's weight, which Update scales by the fade and by suspension; GetWeight
  // returns the unscaled factor.
  return m_controller != nullptr ? m_controller->GetWeight() : kNoControllerWeight;
}
