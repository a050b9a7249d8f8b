/*
 * Does all its calling in one pass at the start: the creature's type selects a list, the list is
 * filtered down to untriggered generators, and each of those is messaged. After that only a timer
 * and the clip remain, Update adding up the time that IsActive compares with the duration.
 * Stopping resets neither, so IsActive can still be true after a stop.
 */
#include "game/ai/commands/GM_Command_TriggerLinkedCreatures.h"

#include "foundation/support/QOR_DebugOutput.h"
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

// The creatures the creature's "Links" name, or none for a creature without such a list.
const std::vector<gmCreatureBase*>* LinkedCreatures(gmCreatureBase* creature) {
  if (creature == nullptr) return nullptr;
  // The type decides which list is read. A creature of the drone type that is no drone object ends
  // here with no list and is not tried as a sergeant.
  if (creature->IsOfCreatureType(c_sentryDroneType)) {
    if (auto* drone = dynamic_cast<gmCreatureSentryDrone*>(creature)) return drone->GetCreaturesToTrigger();
    return nullptr;
  }
  if (creature->IsOfCreatureType(gmCreatureSarge::c_creatureType)) {
    // Hands out the address of the sergeant's own list, not a copy, so use it only while the
    // creature lives.
    if (auto* sarge = dynamic_cast<gmCreatureSarge*>(creature)) return &sarge->GetReinforcements();
  }
  return nullptr;
}

}  // namespace gmCommand_TriggerLinkedCreaturesImpl

gmCommand_TriggerLinkedCreatures::gmCommand_TriggerLinkedCreatures(gmActorSimple* actor)
    : gmCommandBase(actor), m_data(std::make_unique<gmTriggerLinkedCreaturesData>()) {}

gmCommand_TriggerLinkedCreatures::~gmCommand_TriggerLinkedCreatures() = default;

bool gmCommand_TriggerLinkedCreatures::StartCommand() {
  // Nothing refuses a start during a running one; the time and the count simply begin again.
  m_elapsed = 0.0f;
  m_called = 0;
  gmCreatureBase* creature = GetActor()->GetCreature();
  if (const std::vector<gmCreatureBase*>* list = gmCommand_TriggerLinkedCreaturesImpl::LinkedCreatures(creature)) {
    for (gmCreatureBase* linked : *list) {
      // A drone's list keeps the links that found no creature: nothing to call there.
      if (linked == nullptr || linked->GetCreatureType() != gmCreatureGeneratorBase::c_generatorType) continue;
      auto* generator = dynamic_cast<gmCreatureGeneratorBase*>(linked);
      // Skipped generators are not counted either, so a later start may call fewer or none.
      if (generator == nullptr || generator->HasBeenTriggeredByMessage()) continue;
      gmCreatureMessageManager::SendMessage(linked, gmCreatureMessage::MSG_ACTIVATE, creature);
      ++m_called;
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmCommand_TriggerLinkedCreatures: %d calls generator %d\n", gmCreatureBase::ObjectIdOf(creature),
          gmCreatureBase::ObjectIdOf(linked)));
    }
  }
  // The clip plays even when nobody was called; -1 means there is none.
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_data->animation != -1)
    mixer->StartAnim(m_data->animation, c_defaultStartAnimDesc);
  gmCommandBase::StartCommand();
  return true;
}

void gmCommand_TriggerLinkedCreatures::Update(float dt) {
  m_elapsed += dt;
}

bool gmCommand_TriggerLinkedCreatures::IsActive() {
  // With a duration of 2, an elapsed time of 2.0 is still active and 2.1 is not. With 0 the first
  // test holds and the elapsed time never matters.
  return m_data->duration <= 0.0f || m_elapsed <= m_data->duration;
}

void gmCommand_TriggerLinkedCreatures::StopClip() {
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_data->animation != -1)
    mixer->StopAnim(m_data->animation);
}

void gmCommand_TriggerLinkedCreatures::SnapStop() {
  StopClip();
}

void gmCommand_TriggerLinkedCreatures::Stop() {
  StopClip();
}
