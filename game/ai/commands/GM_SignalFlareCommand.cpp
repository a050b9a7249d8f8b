#include "game/ai/commands/GM_SignalFlareCommand.h"

#include "foundation/support/QOR_DebugOutput.h"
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

gmSignalFlareCommand::gmSignalFlareCommand(gmActorSimple* actor) : gmCommandBase(actor) {}

gmSignalFlareCommand::~gmSignalFlareCommand() = default;

bool gmSignalFlareCommand::StartCommand() {
  if (m_active) return false;
  m_active = true;
  m_launched = false;
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer != nullptr && m_data.anim >= 0) {
    mixer->StartAnim(m_data.anim, c_defaultStartAnimDesc);
    m_trigger = std::make_unique<gmAnimationTimeTrigger>(mixer, m_data.anim, m_data.launchTime);
    m_trigger->SetTriggerTime(m_data.launchTime);
    m_trigger->Prepare();
  } else {
    m_trigger.reset();
  }
  return gmCommandBase::StartCommand();
}

void gmSignalFlareCommand::Launch() {
  using namespace gmSignalFlareCommandImpl;
  m_launched = true;
  ++m_launches;
  gmActorSimple* actor = GetActor();
  const gmCreatureBase* creature = actor->GetCreature();
  if (m_data.weapon != nullptr) {
    // The shot leaves from the muzzle as last aimed: aim first, or it leaves from wherever the muzzle was
    // left (the world's origin before any aim). A drone sends its flare straight up from its launcher.
    auto* ballistic = dynamic_cast<gmActorWeaponBallistic*>(m_data.weapon);
    if (ballistic != nullptr && creature != nullptr && creature->IsOfCreatureType(gmCreatureAI::c_sentryDroneType))
      ballistic->Aim(mlVector3DZero, mlQuaternion(mlAxis::Y, c_straightUp));
    else
      m_data.weapon->AimWhereMuzzleIsPointed();
    m_data.weapon->Fire(mlVector3DZero);
  }
  const mlVector3D at = m_data.weapon != nullptr ? m_data.weapon->GetMuzzleTransform().GetTranslation() : actor->GetPosition();
  if (m_data.fireSound != 0) {
    if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
      player->PlayVoice(static_cast<gmSoundID>(m_data.fireSound), actor->GetPosition(), true, c_fireSoundPriority, false, false);
  }
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmSignalFlareCommand: %d fires a flare at (%.2f, %.2f, %.2f)\n", gmCreatureBase::ObjectIdOf(creature),
      static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z)));
}

void gmSignalFlareCommand::Update(float dt) {
  if (!m_active) return;
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (!m_launched) {
    if (m_trigger == nullptr) {
      Launch();
    } else {
      m_trigger->Update();
      if (m_trigger->IsTriggered()) Launch();
    }
  }
  if (mixer == nullptr || m_data.anim < 0 || mixer->FinishesWithinTime(m_data.anim, dt)) {
    if (!m_launched) Launch();
    SnapStop();
  }
}

void gmSignalFlareCommand::SnapStop() {
  if (!m_active) return;
  m_active = false;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_data.anim >= 0)
    mixer->StopAnim(m_data.anim);
}
