#include "game/ai/commands/GM_SignalFlareCommand.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"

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
  m_launched = true;
  ++m_launches;
  if (m_data.weapon != nullptr) m_data.weapon->Fire(mlVector3DZero);
  const gmCreatureBase* creature = GetActor()->GetCreature();
  const int id = gmCreatureBase::ObjectIdOf(creature);
  const mlVector3D at = GetActor()->GetPosition();
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmSignalFlareCommand: %d fires a flare at (%.2f, %.2f)\n", id,
                                     static_cast<double>(at.x), static_cast<double>(at.y)));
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
