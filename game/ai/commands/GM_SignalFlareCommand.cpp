/*
 * Runs a firing clip on the actor's mixer and lets off the weapon and the sound at a set moment in
 * it. Initialise ties a time trigger to the clip, StartCommand starts the clip and prepares the
 * trigger, and Update polls both, calling Fire on the way and SnapStop as the clip ends. The
 * record behind Data() must hold its clip and fire time before Initialise, which reads them once.
 * A null trigger has a meaning of its own: Update then fires at the clip's end.
 */
#include "game/ai/commands/GM_SignalFlareCommand.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

namespace gmSignalFlareCommandImpl {
// A quarter turn down about Y lays the muzzle's forward axis on the world's up axis.
constexpr float c_straightUp = -1.5707964f;
constexpr gmSoundList::soundPriority c_fireSoundPriority = static_cast<gmSoundList::soundPriority>(5);
}  // namespace gmSignalFlareCommandImpl

gmSignalFlareCommand::gmSignalFlareCommand(gmActorSimple* actor)
    : gmCommandBase(actor), m_data(std::make_unique<gmSignalFlareData>()) {}

// Defined here because the header only declares gmAnimationTimeTrigger, and unique_ptr needs the
// complete type to delete it.
gmSignalFlareCommand::~gmSignalFlareCommand() = default;

void gmSignalFlareCommand::Initialise() {
  if (m_initialised) return;
  // Set before the checks below, so a command that found no mixer the first time gets no trigger
  // on a later call either.
  m_initialised = true;
  // A body without its figure has no mixer: the flare then has nothing to fire with (see Update).
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer == nullptr || m_data->fireTime < 0.0f || m_data->animation < 0) return;
  m_fireTrigger.reset(mixer->CreateAnimationTimeTrigger(m_data->animation, m_data->fireTime));
  // Fatal, because Update would take a null trigger as the choice to fire at the clip's end.
  if (m_fireTrigger == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmSignalFlareCommand: no trigger for clip %d at %.2f s\n", m_data->animation,
        static_cast<double>(m_data->fireTime)));
    qorFatalErrorMinimal();
  }
}

bool gmSignalFlareCommand::StartCommand() {
  // Active even with no clip to play, so that the next Update gets past its first test and can end
  // the command.
  m_active = true;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_data->animation >= 0) {
    mixer->StartAnim(m_data->animation, c_defaultStartAnimDesc);
    // The trigger is made once and serves every start, so it is prepared anew each time the clip
    // begins.
    if (m_fireTrigger != nullptr) m_fireTrigger->Prepare();
  }
  gmCommandBase::StartCommand();
  return true;
}

void gmSignalFlareCommand::Fire() {
  using namespace gmSignalFlareCommandImpl;
  ++m_launches;
  gmActorSimple* actor = GetActor();
  const gmCreatureBase* creature = actor->GetCreature();
  gmActorWeapon* weapon = m_data->weapon;
  if (weapon != nullptr) {
    // The shot leaves from the muzzle as last aimed. A drone sends its flare straight up from its launcher.
    auto* ballistic = dynamic_cast<gmActorWeaponBallistic*>(weapon);
    // A drone whose weapon is not ballistic takes the other branch and fires along its muzzle.
    if (ballistic != nullptr && creature != nullptr && creature->IsOfCreatureType(gmCreatureAI::c_sentryDroneType))
      ballistic->Aim(mlVector3DZero, mlQuaternion(mlAxis::Y, c_straightUp));
    else
      weapon->AimWhereMuzzleIsPointed();
    weapon->Fire(mlVector3DZero);
  }
  if (m_data->fireSound != 0) {
    if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
      player->PlayVoice(static_cast<gmSoundID>(m_data->fireSound), actor->GetPosition(), true, c_fireSoundPriority,
                        false, false);
  }
  const mlVector3D at = weapon != nullptr ? weapon->GetMuzzleTransform().GetTranslation() : actor->GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmSignalFlareCommand: %d fires a flare at (%.2f, %.2f, %.2f)\n", gmCreatureBase::ObjectIdOf(creature),
      static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z)));
}

void gmSignalFlareCommand::Update(float dt) {
  if (!m_active) return;
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer == nullptr || m_data->animation < 0) {
    // Nothing will ever fire it: end now rather than hold whoever waits on it for ever.
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmSignalFlareCommand: %d has no clip to fire with\n", gmCreatureBase::ObjectIdOf(GetActor()->GetCreature())));
    SnapStop();
    return;
  }
  bool fire = false;
  if (m_fireTrigger != nullptr) {
    m_fireTrigger->Update();
    fire = m_fireTrigger->IsTriggered();
  }
  // Asked before Fire, with SnapStop last, so a trigger that goes off in the clip's final update
  // still gets its shot.
  const bool finished = mixer->FinishesWithinTime(m_data->animation, dt);
  if (m_fireTrigger == nullptr) fire = finished;
  if (fire) Fire();
  if (finished) SnapStop();
}

void gmSignalFlareCommand::SnapStop() {
  m_active = false;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_data->animation >= 0)
    mixer->StopAnim(m_data->animation);
}
