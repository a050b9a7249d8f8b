/*
 * Runs a small state machine through the member function pointer m_mode: MonitorMode polls the
 * condition, DelayBeforeTriggerEvent adds up the wait and triggers the event, NullMode idles. The
 * constructor reads the settings, Startup resolves the creatures to watch and DoInitialise starts
 * the monitoring, so Startup has to come first for the list and the shares to be ready. The
 * condition is not tested again once the delay has begun.
 */
#include "game/actors/spawning/GM_CreatureConditionTrigger.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_LinkArrayData.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace gmCreatureConditionTriggerImpl {

const char* const c_typeField = "Type";
const char* const c_timerDelayField = "TimerDelay";
const char* const c_triggerEventField = "TriggerEvent";
const char* const c_triggerPointField = "TriggerPoint";
const qorString c_creaturesToMonitorField = "CreaturesToMonitor";

constexpr int c_defaultType = 0;
constexpr float c_defaultDelay = 0.0f;
constexpr float c_defaultTriggerPoint = 50.0f;

// The creature id of the i-th entry of a link array: the linked object's, or the id it was read with; kept
// to the 16 bits a creature id has.
int MonitoredId(dbData& links, int i) {
  const dbObject* linked = links.GetDataLinkN(i);
  const int id = linked != nullptr ? linked->GetId() : static_cast<dbLinkArrayData&>(links).GetLinkIdN(i);
  return static_cast<std::uint16_t>(id);
}

}  // namespace gmCreatureConditionTriggerImpl

gmCreatureConditionTrigger::gmCreatureConditionTrigger(const dbObject* object)
    : gmCreatureBase(object, c_creatureType) {
  using namespace gmCreatureConditionTriggerImpl;
  qorString eventName;
  if (object != nullptr) {
    m_conditionType = gmGetBrindleData(*object, c_typeField, c_defaultType);
    m_delay = gmGetBrindleData(*object, c_timerDelayField, c_defaultDelay);
    eventName = gmGetBrindleData(*object, c_triggerEventField, qorEmptyString);
    m_triggerPoint = gmGetBrindleData(*object, c_triggerPointField, c_defaultTriggerPoint);
  }
  // A null object leaves the name empty too, so it ends here as well, reported with id -1.
  if (eventName.empty()) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureConditionTrigger: trigger %d has no \"TriggerEvent\"\n",
        object != nullptr ? static_cast<int>(object->GetId()) : -1));
    qorFatalErrorMinimal();
  }
  m_event = gmEventSystem::RegisterEvent(eventName);
}

gmCreatureConditionTrigger::~gmCreatureConditionTrigger() = default;

void gmCreatureConditionTrigger::Startup(const dbObject* object) {
  using namespace gmCreatureConditionTriggerImpl;
  // Emptied first, so that a second Startup does not add the same creatures again. A creature
  // listed twice in the data is kept twice and weighs double in the shares.
  m_monitored.clear();
  if (object != nullptr) {
    if (dbData* links = gmCreatureDataField::Find(*object, c_creaturesToMonitorField, dbDataType_LinkArray)) {
      const int highest = gmCreatureSystem::GetMaxCreatureID();
      for (int i = 0; i < links->GetDataCountN(); ++i) {
        const int id = MonitoredId(*links, i);
        if (id == 0 || id > highest) continue;
        if (gmCreatureBase* creature = gmCreatureSystem::FindCreature(id)) m_monitored.push_back(creature);
      }
    }
  }
  // Four creatures weigh 25 each, so with the default trigger point of 50 the second death is
  // enough.
  m_sharePerCreature = m_monitored.empty() ? 0.0f : 100.0f / static_cast<float>(m_monitored.size());
  gmCreatureBase::Startup(object);
}

void gmCreatureConditionTrigger::Update(float dt) {
  // The mode is null until DoInitialise has run, and updates before that do nothing.
  if (m_mode != nullptr) std::invoke(m_mode, this, dt);
}

void gmCreatureConditionTrigger::DoInitialise() {
  m_mode = &gmCreatureConditionTrigger::MonitorMode;
  gmCreatureBase::DoInitialise();
}

void gmCreatureConditionTrigger::Reset() { m_mode = &gmCreatureConditionTrigger::NullMode; }

float gmCreatureConditionTrigger::GetPercentDeadOrDying() const {
  int count = 0;
  for (const gmCreatureBase* creature : m_monitored) {
    // Dying counts only while the creature is active; the two cases are joined by an or, so each
    // list entry adds one at most.
    if (creature->IsStatus(Status_Dead) || (creature->IsStatus(Status_Active) && creature->IsDying())) ++count;
  }
  return m_sharePerCreature * static_cast<float>(count);
}

bool gmCreatureConditionTrigger::ConditionTriggered() const {
  switch (m_conditionType) {
    case Condition_ShareDead: {
      const auto dead = std::count_if(m_monitored.begin(), m_monitored.end(),
                                      [](const gmCreatureBase* c) { return c->IsStatus(Status_Dead); });
      return m_sharePerCreature * static_cast<float>(dead) >= m_triggerPoint;
    }
    case Condition_ShareDeadOrDying:
      return GetPercentDeadOrDying() >= m_triggerPoint;
    // Takes the healthiest survivor: 30 of 100 and 80 of 200 give 0.3 and 0.4, so 40 is compared
    // with the point. With all dead, or none monitored, best stays 0 and the condition holds for
    // any point from 0 up. Creatures without a positive maximum are left out, which avoids
    // dividing by zero.
    case Condition_BestRemainingHealth: {
      float best = 0.0f;
      for (const gmCreatureBase* creature : m_monitored) {
        if (creature->IsStatus(Status_Dead)) continue;
        const float most = creature->GetMaxHealth();
        if (most > 0.0f) best = std::max(best, creature->GetCurrentHealth() / most);
      }
      return 100.0f * best <= m_triggerPoint;
    }
    // The type comes straight from the data, and a value outside the enum never triggers.
    default:
      return false;
  }
}

void gmCreatureConditionTrigger::MonitorMode(float) {
  // Only the mode changes here, so even with a delay of 0 the event waits for the next Update.
  if (ConditionTriggered()) m_mode = &gmCreatureConditionTrigger::DelayBeforeTriggerEvent;
}

void gmCreatureConditionTrigger::DelayBeforeTriggerEvent(float dt) {
  m_delayTimer += dt;
  // Starting from 0 with a delay of 1 and steps of 0.25, the fourth update reaches the delay and
  // fires.
  if (m_delayTimer < m_delay) return;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureConditionTrigger: trigger %d fires \"%s\"\n",
                                                              ObjectIdOf(this),
                                                              m_event != nullptr ? m_event->GetName().c_str() : ""));
  if (m_event != nullptr) m_event->Trigger();
  m_mode = &gmCreatureConditionTrigger::NullMode;
}
