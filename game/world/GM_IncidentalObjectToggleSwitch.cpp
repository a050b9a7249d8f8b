/*
 * Keeps one flag, on, and makes the animation and effects follow it. Initialise reads the settings
 * and sets up the prompt and the listen event; Update offers the prompt and matches the effects to
 * the flag. The flag changes in two places: ContextCallback, for a player's use, and
 * SynchroniseCallback, for a partner's. Neither touches the effects, since the next Update sees
 * the new flag and starts the change.
 */
#include "game/world/GM_IncidentalObjectToggleSwitch.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/UT_Gather.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/world/GM_IncidentalPlayers.h"
#include "game/world/GM_IncidentalWorldObjectUtil.h"

namespace {

// A missing effect is in no state at all, so Show can pass null without a check before each call.
bool Is(const gmDataDrivenEffectInstance* effect, int state) {
  return effect != nullptr && effect->GetState() == state;
}

// The effect of the state shown: the other one ended, and the shown one started once the other has stopped.
void Show(gmDataDrivenEffectInstance* shown, gmDataDrivenEffectInstance* hidden) {
  if (Is(hidden, gmDataDrivenEffectInstance::State_Running)) hidden->EndEffect();
  // A change takes several calls if the hidden effect needs time to end: one call ends it, and a
  // later one that finds it stopped starts the other. A missing hidden effect counts as stopped.
  // Update calls this every time, and an effect already running is left alone.
  if ((hidden == nullptr || Is(hidden, gmDataDrivenEffectInstance::State_Stopped)) &&
      Is(shown, gmDataDrivenEffectInstance::State_Stopped))
    shown->StartEffect();
}

}  // namespace

gmIncidentalObjectToggleSwitch::gmIncidentalObjectToggleSwitch(dbObject& object, gmIncidentalScene& owner)
    : gmIncidentalObjectStreamlined(object, owner) {
  activity = c_activityActive;
  // The switch's animation plays on an actor of its own, at its own rate.
  controller = gmIncidentalWorldObjectUtil::CreateAnimation(*this, object, 1.0f, false);
}

gmIncidentalObjectToggleSwitch::~gmIncidentalObjectToggleSwitch() {
  synchroniseCallback.UnInitialise();
  delete offEffect;
  delete onEffect;
  contextMessage.Uninitialise();
}

void gmIncidentalObjectToggleSwitch::Initialise(dbObject& object) {
  gmIncidentalObjectStreamlined::Initialise(object);
  const gmIncidentalWorldObjectUtil::SwitchSettings settings = gmIncidentalWorldObjectUtil::ReadSwitchSettings(object);
  event = settings.event;
  firstEvent = settings.firstEvent;
  timesToTriggerFirstEvent = settings.timesToTriggerFirstEvent;
  radiusSquared = settings.radiusSquared;
  contextMessage.Initialise(this, &gmIncidentalObjectToggleSwitch::ContextCallback, settings.prompt, c_contextCommand, -1);
  sound = settings.sound;
  // The whole visual representation drives the effects here, not a named node below it.
  mesh.Create(GetVisualRepresentation_Internal());
  offEffect =
      gmIncidentalSwitchMesh::CreateEffect(utGather(object, qorString("OffEffect"), qorString()), effectBlock, this);
  onEffect =
      gmIncidentalSwitchMesh::CreateEffect(utGather(object, qorString("OnEffect"), qorString()), effectBlock, this);
  reuseTime = utGather(object, qorString("ReuseTimer"), reuseTime);
  const qorString listenName = utGather(object, qorString("SynchroniseListenEvent"), qorString());
  if (!listenName.empty() && gmEventSystem::IsStarted()) {
    synchroniseCallback.Initialise(listenName, this, &gmIncidentalObjectToggleSwitch::SynchroniseCallback);
    synchroniseCallback.Wait(true);
  }
  synchroniseSendEvent = gmIncidentalWorldObjectUtil::EventFrom(object, "SynchroniseSendEvent");
}

void gmIncidentalObjectToggleSwitch::Update(float dt) {
  reuseCountdown -= dt;
  // A use sets the countdown to reuseTime. With the default of 0, the next update with a positive
  // dt brings it below zero, and only the animation can still hold the prompt back.
  if (reuseCountdown < 0.0f && (controller == nullptr || controller->IsFinished())) {
    gmIncidentalPlayers::ForEachWithin(GetPosition(), radiusSquared,
                                       [this](gmMorphonCreature& c) { c.SetContextMessage(&contextMessage); });
  }
  if (offEffect == nullptr && onEffect == nullptr) return;
  effectBlock.position = GetPosition();
  effectBlock.orientation = GetOrientation();
  if (on) {
    Show(onEffect, offEffect);
  } else {
    Show(offEffect, onEffect);
  }
}

void gmIncidentalObjectToggleSwitch::ContextCallback(gmMorphonCreature*) {
  gmIncidentalWorldObjectUtil::Say("gmIncidentalObjectToggleSwitch", GetPosition(), on ? "switched off" : "switched on");
  reuseCountdown = reuseTime;
  // With timesToTriggerFirstEvent at 1, the first use fires firstEvent and later ones fire event.
  // The send event goes out only beside one of these: a use that finds neither to fire still flips
  // the switch but tells no partner.
  if (timesToTriggerFirstEvent > 0 && firstEventCount < timesToTriggerFirstEvent && firstEvent != nullptr) {
    ++firstEventCount;
    gmIncidentalWorldObjectUtil::Fire(firstEvent);
    gmIncidentalWorldObjectUtil::Fire(synchroniseSendEvent);
  } else if (event != nullptr) {
    gmIncidentalWorldObjectUtil::Fire(event);
    gmIncidentalWorldObjectUtil::Fire(synchroniseSendEvent);
  }
  if (controller != nullptr) {
    controller->SetPlaying(true);
    // Here on is still the state before the use: false plays forwards to switch on, true plays
    // backwards to switch off. The flip must therefore stay below this line.
    controller->SetBackwards(on);
    controller->SetPlaybackType(anAnimationPlaybackType_Hold);
  }
  on = !on;
  gmIncidentalWorldObjectUtil::PlayOnce(sound, GetPosition());
}

void gmIncidentalObjectToggleSwitch::SynchroniseCallback(gmEvent*) {
  // Flips the flag instead of copying the partner's, so two toggles agree only if they started
  // alike; on starts false. The send event is not fired here, which keeps two toggles that listen
  // to each other from answering back and forth.
  on = !on;
}
