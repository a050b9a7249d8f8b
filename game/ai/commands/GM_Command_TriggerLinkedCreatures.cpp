#include "game/ai/commands/GM_Command_TriggerLinkedCreatures.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/spawning/GM_CreatureGeneratorBase.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/enemies/others/GM_CreatureSentryDrone.h"
#include "game/enemies/soldiers/GM_CreatureSarge.h"

namespace gmCommand_TriggerLinkedCreaturesImpl {

constexpr std::uint64_t c_sentryDroneType = 0x1000000ull;

int ObjectID(const gmCreatureBase* creature) {
  return gmCreatureBase::ObjectIdOf(creature);
}

}  // namespace gmCommand_TriggerLinkedCreaturesImpl

using namespace gmCommand_TriggerLinkedCreaturesImpl;

bool gmCommand_TriggerLinkedCreatures::StartCommand() {
  m_active = true;
  m_left = m_data.activeTime;
  m_called = 0;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_data.anim >= 0)
    mixer->StartAnim(m_data.anim, c_defaultStartAnimDesc);
  gmCreatureBase* creature = GetActor()->GetCreature();
  const std::vector<gmCreatureBase*>* list = nullptr;
  if (auto* sarge = dynamic_cast<gmCreatureSarge*>(creature)) {
    list = &sarge->GetReinforcements();
  } else if (auto* drone = dynamic_cast<gmCreatureSentryDrone*>(creature); drone != nullptr && creature->IsOfCreatureType(c_sentryDroneType)) {
    list = drone->GetCreaturesToTrigger();
  } else {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCommand_TriggerLinkedCreatures: creature %d has no creatures to call\n", ObjectID(creature)));
    qorFatalErrorMinimal();
  }
  if (list != nullptr) {
    for (gmCreatureBase* linked : *list) {
      // A drone's list keeps the links that found no creature: nothing to call there.
      auto* generator = dynamic_cast<gmCreatureGeneratorBase*>(linked);
      if (linked == nullptr || generator == nullptr || !linked->IsOfCreatureType(gmCreatureGeneratorBase::c_generatorType) ||
          generator->HasBeenTriggeredByMessage())
        continue;
      gmCreatureMessageManager::SendMessage(linked, gmCreatureMessage::MSG_ACTIVATE, creature);
      ++m_called;
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmCommand_TriggerLinkedCreatures: %d calls generator %d\n", ObjectID(creature), ObjectID(linked)));
    }
  }
  return gmCommandBase::StartCommand();
}

void gmCommand_TriggerLinkedCreatures::Update(float dt) {
  if (!m_active || m_data.activeTime <= 0.0f) return;
  m_left -= dt;
  if (m_left <= 0.0f) SnapStop();
}

void gmCommand_TriggerLinkedCreatures::SnapStop() {
  if (!m_active) return;
  m_active = false;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_data.anim >= 0)
    mixer->StopAnim(m_data.anim);
}
