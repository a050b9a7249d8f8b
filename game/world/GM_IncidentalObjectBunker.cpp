/*
 * Adds a timed door, damage smoke and a collapse blast to the staged building. The door is a small
 * state machine: the named event calls Open, and Update carries it through opening, waiting and
 * closing before firing the finished event. The smoke follows the ratio of health to maxHealth,
 * which the base class changes through damage and stage changes. The base class's DoTakeDamage
 * reaches the blast through the virtual Destruct.
 */
#include "game/world/GM_IncidentalObjectBunker.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/flow/UT_Gather.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/world/GM_IncidentalPlayers.h"
#include "game/world/GM_IncidentalWorldObjectUtil.h"

#include <algorithm>
#include <cstdio>

// The effect instance gets this struct together with the description, so a mismatch in their slots
// has to stop the build.
static_assert(gmBlockMatches<gmIncidentalObjectBunker::SmokeParameters>(s_BossSmokeEffectParametersDescription));

namespace {

[[noreturn]] void BunkerFatal(int identifier, const char* what) {
  char text[160];
  std::snprintf(text, sizeof text, "gmIncidentalObjectBunker %d: %s", identifier, what);
  qorFatalError(text);
  qorFatalErrorMinimal();
}

}  // namespace

gmIncidentalObjectBunker::gmIncidentalObjectBunker(dbObject& object, gmIncidentalScene& owner)
    : gmIncidentalObjectBuilding(object, owner) {
  // The base constructor has already created the actor, so its absence here is final. Later
  // methods use door without a null test and depend on these checks.
  auto* animated = dynamic_cast<anAnimationActor*>(actor);
  if (animated == nullptr) BunkerFatal(objectIdentifier, "no animation actor for the bunker's door");
  if (animated->GetControllerCount() == 0) BunkerFatal(objectIdentifier, "the bunker's actor has no door controller");
  door = animated->GetController(0);
  door->SetPlaybackType(anAnimationPlaybackType_Hold);
  door->SetSpeed(c_doorSpeed);
  door->SetPlaying(true);
  door->SetPaused(true);
}

// The callback holds a pointer to this bunker and has to be withdrawn before the object goes.
// Deleting a null smokeEffect does nothing.
gmIncidentalObjectBunker::~gmIncidentalObjectBunker() {
  delete smokeEffect;
  openCallback.UnInitialise();
}

// Each early return leaves smokeEffect null, which the other methods accept: the bunker then works
// without smoke.
void gmIncidentalObjectBunker::Startup3() {
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  if (archive == nullptr) return;
  const gmDataDrivenEffectHandle* handle = archive->GetEffect(c_smokeEffect, s_BossSmokeEffectParametersDescription);
  if (handle == nullptr || handle->GetEffect() == nullptr) return;
  smokeEffect = new gmDataDrivenEffectInstance(handle, smokeParameters, s_BossSmokeEffectParametersDescription);
}

void gmIncidentalObjectBunker::Initialise(dbObject& object) {
  gmIncidentalObjectBuilding::Initialise(object);
  const qorString name = utGather(object, qorString("OpenDoorEvent"), qorString());
  // Without an event name, or before the event system has started, no callback is set up and
  // finishedEvent stays null. A name of "Gate" gives "Gate_Finished".
  if (!name.empty() && gmEventSystem::IsStarted()) {
    openCallback.Initialise(name, this, &gmIncidentalObjectBunker::Open);
    openCallback.Wait(true);
    finishedEvent = gmIncidentalWorldObjectUtil::RegisterEvent(name + "_Finished");
  }
  door->SetTime(0.0f);
  door->SetBackwards(false);
  door->SetPaused(true);
  openTime = 0.0f;
}

// The animation time is left alone, so an event that arrives while the door is closing turns it
// round from where it stands, and that interrupted closing fires no finished event.
void gmIncidentalObjectBunker::Open(gmEvent*) {
  gmIncidentalWorldObjectUtil::Say("gmIncidentalObjectBunker", GetPosition(), "the door opens");
  door->SetBackwards(false);
  door->SetPaused(false);
  doorState = Door_Opening;
}

void gmIncidentalObjectBunker::Update(float dt) {
  gmIncidentalObjectBuilding::Update(dt);
  switch (doorState) {
    case Door_Opening:
      // Looks ahead by dt, so the state changes in the update in which the animation will reach
      // its end.
      if (door->FinishesWithinTime(dt)) {
        openTime = 0.0f;
        doorState = Door_Open;
      }
      break;
    case Door_Open:
      // Steps of 0.5 start the closing on the third update, at 1.5.
      openTime += dt;
      if (openTime >= c_openTime) {
        door->SetBackwards(true);
        door->SetPaused(false);
        doorState = Door_Closing;
      }
      break;
    case Door_Closing:
      if (door->FinishesWithinTime(dt)) {
        gmIncidentalWorldObjectUtil::Say("gmIncidentalObjectBunker", GetPosition(), "the door has closed");
        gmIncidentalWorldObjectUtil::Fire(finishedEvent);
        doorState = Door_Idle;
      }
      break;
    default:
      break;
  }
  // Without the smoke effect there is nothing to thicken or end; the density is still kept.
  const float f = maxHealth > 0.0f ? std::clamp(health / maxHealth, 0.0f, 1.0f) : 0.0f;
  // A stage change that refills health brings the ratio back to 1 and ends the smoke; smokeOn
  // makes the effect start once per drop below half.
  if (f < 0.5f) {
    if (!smokeOn) {
      gmIncidentalWorldObjectUtil::Say("gmIncidentalObjectBunker", GetPosition(),
                                       smokeEffect != nullptr ? "smokes" : "would smoke: no \"BossDamageSmoke\" effect");
      if (smokeEffect != nullptr) smokeEffect->StartEffect();
    }
    smokeOn = true;
    // Runs from 0 particles at half health to 300 at none: a ratio of 0.25 gives 1 - 0.5, so 150.
    smokeParameters.activeParticleCount = static_cast<int>((1.0f - f / 0.5f) * c_maxSmokeParticles);
  } else {
    smokeOn = false;
    if (smokeEffect != nullptr) smokeEffect->EndEffect();
  }
  smokeParameters.position = GetPosition();
}

void gmIncidentalObjectBunker::Cull() {
  if (currentStage <= 0) {
    gmIncidentalObjectBuilding::Cull();
    return;
  }
  // Taking the actor away for this one call makes the base draw the stage's node. It is put back
  // at once because the door's controller came from it.
  gxSceneNode* kept = actor;
  actor = nullptr;
  gmIncidentalObjectBuilding::Cull();
  actor = kept;
}

void gmIncidentalObjectBunker::DoTakeDamage(const gmDamageDetails& details) {
  gmIncidentalObjectBuilding::DoTakeDamage(details);
  // The base call may have refilled health for a further stage, so a value still at or below zero
  // means that none is left.
  if (smokeEffect != nullptr && health <= 0.0f) smokeEffect->EndEffect();
}

void gmIncidentalObjectBunker::Destruct() {
  gmIncidentalObjectBuilding::Destruct();
  // Registered after each stage change, not just the last, with the reach and strength fixed by
  // the class constants.
  if (gmAreaDamageSystem* area = gmAreaDamageSystem::s_instance)
    area->RegisterAreaDamage(GetPosition(), c_blastStartRadius, c_blastEndRadius, c_blastEdgeDamage,
                             c_blastFullDamage, gmIncidentalPlayers::First(), gmWeaponTypes::WeaponType_ExplosionBlast,
                             true, c_blastIgnoreMask);
}
