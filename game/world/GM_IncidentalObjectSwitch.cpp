/*
 * Turns a use of the switch into events, an animation, a sound and a change of effect. Initialise
 * reads the settings and hooks up the callbacks, Update hands the prompt to creatures in range,
 * and the prompt's ContextCallback carries out the use. The two share reuseCountdown, which a use
 * refills and Update drains, and the states of the two effects, which a use changes and Update
 * later settles back to idle. The event callbacks touch only the enabled flag and the group event.
 */
#include "game/world/GM_IncidentalObjectSwitch.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/UT_Gather.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/world/GM_IncidentalPlayers.h"
#include "game/world/GM_IncidentalWorldObjectUtil.h"

gmIncidentalObjectSwitch::gmIncidentalObjectSwitch(dbObject& object, gmIncidentalScene& owner)
    : gmIncidentalObjectStreamlined(object, owner) {
  activity = c_activityActive;
  // The switch's animation plays on an actor of its own, at its own rate.
  controller = gmIncidentalWorldObjectUtil::CreateAnimation(*this, object, 1.0f, false);
}

gmIncidentalObjectSwitch::~gmIncidentalObjectSwitch() {
  // The callbacks and the prompt were set up with this object's pointer, so they are undone here.
  // The effects were created on effectBlock and this mesh source; both still exist while the
  // destructor's body runs.
  enableCallback.UnInitialise();
  disableCallback.UnInitialise();
  delete effect;
  delete hitEffect;
  contextMessage.Uninitialise();
}

void gmIncidentalObjectSwitch::Initialise(dbObject& object) {
  gmIncidentalObjectStreamlined::Initialise(object);
  const gmIncidentalWorldObjectUtil::SwitchSettings settings = gmIncidentalWorldObjectUtil::ReadSwitchSettings(object);
  event = settings.event;
  firstEvent = settings.firstEvent;
  timesToTriggerFirstEvent = settings.timesToTriggerFirstEvent;
  radiusSquared = settings.radiusSquared;
  contextMessage.Initialise(this, &gmIncidentalObjectSwitch::ContextCallback, settings.prompt, c_contextCommand, -1);
  sound = settings.sound;

  gxSceneNode* switchNode =
      gmIncidentalWorldObjectUtil::FindNodeContainingNoCase(GetVisualRepresentation_Internal(), "switch");
  if (switchNode == nullptr)
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmIncidentalObjectSwitch %d: no \"switch\" node: its effects drive no mesh\n", objectIdentifier));
  mesh.Create(switchNode);
  effect = gmIncidentalSwitchMesh::CreateEffect(utGather(object, qorString("Effect"), qorString()), effectBlock, this);
  hitEffect =
      gmIncidentalSwitchMesh::CreateEffect(utGather(object, qorString("HitEffect"), qorString()), effectBlock, this);
  reuseTime = utGather(object, qorString("ReuseTimer"), reuseTime);

  const qorString enableName = utGather(object, qorString("EnableOnEvent"), qorString());
  if (!enableName.empty() && gmEventSystem::IsStarted()) {
    enableCallback.Initialise(enableName, this, &gmIncidentalObjectSwitch::EnableCallback);
    enableCallback.Wait(true);
    // The group event is the very event this switch waits on, so firing it can reach its own
    // EnableCallback too.
    groupEvent = gmIncidentalWorldObjectUtil::RegisterEvent(enableName);
    inGroup = true;
  }
  const qorString disableName = utGather(object, qorString("DisableOnEvent"), qorString());
  if (!disableName.empty() && gmEventSystem::IsStarted()) {
    disableCallback.Initialise(disableName, this, &gmIncidentalObjectSwitch::DisableCallback);
    disableCallback.Wait(true);
  }
  enabled = utGather(object, qorString("StartEnabled"), enabled);
}

void gmIncidentalObjectSwitch::Update(float dt) {
  reuseCountdown -= dt;
  // The test is strictly below zero. With a reuseTime of 2 and steps of 0.5 the fourth update
  // reaches 0 and offers nothing; the fifth reaches -0.5 and offers the prompt. A missing
  // controller counts as a finished animation.
  if (reuseCountdown < 0.0f && !gmCutSceneSystem::IsCutSceneActive() &&
      (controller == nullptr || controller->IsFinished())) {
    gmIncidentalPlayers::ForEachWithin(GetPosition(), radiusSquared,
                                       [this](gmMorphonCreature& c) { c.SetContextMessage(&contextMessage); });
  }
  if (effect == nullptr && hitEffect == nullptr) return;
  effectBlock.position = GetPosition();
  effectBlock.orientation = GetOrientation();
  // The idle effect restarts only once both effects have stopped, so it stays off while the hit
  // effect plays. Without a hit effect it restarts as soon as it has stopped.
  const bool hitDone = hitEffect == nullptr || hitEffect->GetState() == gmDataDrivenEffectInstance::State_Stopped;
  if (hitDone && effect != nullptr && effect->GetState() == gmDataDrivenEffectInstance::State_Stopped)
    effect->StartEffect();
}

void gmIncidentalObjectSwitch::ContextCallback(gmMorphonCreature*) {
  if (!enabled) return;
  gmIncidentalWorldObjectUtil::Say("gmIncidentalObjectSwitch", GetPosition(), "used");
  reuseCountdown = reuseTime;
  // With timesToTriggerFirstEvent at 2, uses one and two fire firstEvent and the third fires
  // event. Without a firstEvent the count stays at 0 and event fires from the first use.
  if (timesToTriggerFirstEvent > 0 && firstEventCount < timesToTriggerFirstEvent && firstEvent != nullptr) {
    ++firstEventCount;
    gmIncidentalWorldObjectUtil::Fire(firstEvent);
  } else {
    gmIncidentalWorldObjectUtil::Fire(event);
  }
  if (inGroup) {
    gmIncidentalWorldObjectUtil::Fire(groupEvent);
    // Cleared after the fire, so that an EnableCallback run during the fire cannot leave this
    // switch enabled.
    enabled = false;
  }
  if (controller != nullptr) {
    controller->SetPlaybackType(anAnimationPlaybackType_Once);
    controller->SetPlaying(true);
  }
  gmIncidentalWorldObjectUtil::PlayOnce(sound, GetPosition());
  if (effect != nullptr && effect->GetState() == gmDataDrivenEffectInstance::State_Running) effect->EndEffect();
  if (hitEffect != nullptr && hitEffect->GetState() == gmDataDrivenEffectInstance::State_Stopped)
    hitEffect->StartEffect();
}

void gmIncidentalObjectSwitch::EnableCallback(gmEvent*) {
  enabled = true;
}

void gmIncidentalObjectSwitch::DisableCallback(gmEvent*) {
  // The same order as in a use: fire first, clear last.
  if (inGroup) gmIncidentalWorldObjectUtil::Fire(groupEvent);
  enabled = false;
}
