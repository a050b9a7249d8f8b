/*
 * Spawns creatures from a list one at a time through a member function pointer that Update calls
 * with each time step. Spawn mode decides whether another creature may come, start-spawn mode
 * brings it in, and a delay or bunker mode leads back to the decision. Reaching the total or
 * receiving the stop event leads to a final wait that ends in the spawner's own kill. The count of
 * active children ties this together: SpawnIt raises it, HandleMessage lowers it, and both the
 * decision and the final wait read it.
 */
#include "game/actors/spawning/GM_CreatureSpawnerBalanced.h"

#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageHandle.h"
#include "sound/game/GM_SoundRandom.h"

gmCreatureSpawnerBalanced::gmCreatureSpawnerBalanced(const dbObject* object)
    : gmCreatureBase(object, c_creatureType), m_util(object) {
  // Without an object the in-class defaults stay: one creature active, one in total, no delay and
  // no activation event.
  if (object == nullptr) return;
  const qorString& activation = gmGetBrindleData(*object, gmCreatureDB::c_activationEventName.c_str(), qorEmptyString);
  if (!activation.empty()) {
    m_hasActivationEvent = true;
    m_activation.Initialise(activation, this, &gmCreatureSpawnerBalanced::Activate);
  }
  const qorString& stop = gmGetBrindleData(*object, gmCreatureDB::c_stopEvent.c_str(), qorEmptyString);
  if (!stop.empty()) m_stop.Initialise(stop, this, &gmCreatureSpawnerBalanced::StopSpawningCallback);
  m_activeLimit = gmGetBrindleData(*object, gmCreatureDB::c_numberOfCreaturesActive.c_str(), 1);
  m_totalLimit = gmGetBrindleData(*object, gmCreatureDB::c_numberOfCreaturesTotal.c_str(), 1);
  m_delay = gmGetBrindleData(*object, gmCreatureDB::c_timerDelayName.c_str(), 0.0f);
  m_bunkerSpawner = gmGetBrindleData(*object, gmCreatureDB::c_bunkerSpawner.c_str(), false);
  const qorString& spawnEvent = gmGetBrindleData(*object, gmCreatureDB::c_spawnEventLabel.c_str(), qorEmptyString);
  if (!spawnEvent.empty())
    m_door.Initialise(spawnEvent + c_doorSuffix, this, &gmCreatureSpawnerBalanced::DoorCloseCallback);
}

gmCreatureSpawnerBalanced::~gmCreatureSpawnerBalanced() = default;

void gmCreatureSpawnerBalanced::Startup(const dbObject* object) {
  m_util.ResolveLinks(object, this);
  gmCreatureBase::Startup(object);
}

// The flag remembers what was last asked of the callback, so a repeated call with the same value
// does not reach Wait again. The stop and door versions work alike.
void gmCreatureSpawnerBalanced::ArmActivation(bool on) {
  if (on != m_activationArmed) m_activation.Wait(on);
  m_activationArmed = on;
}

void gmCreatureSpawnerBalanced::ArmStop(bool on) {
  if (on != m_stopArmed) m_stop.Wait(on);
  m_stopArmed = on;
}

void gmCreatureSpawnerBalanced::ArmDoor(bool on) {
  if (on != m_doorArmed) m_door.Wait(on);
  m_doorArmed = on;
}

void gmCreatureSpawnerBalanced::DoInitialise() {
  m_activeChildren = 0;
  m_timer = 0.0f;
  m_spawnedTotal = 0;
  // With an activation event the spawner idles and does not yet listen for its stop event;
  // Activate swaps the two. Without one it starts in spawn mode and can be stopped at once.
  if (m_hasActivationEvent) {
    m_mode = &gmCreatureSpawnerBalanced::NullMode;
    ArmActivation(true);
    ArmStop(false);
  } else {
    m_mode = &gmCreatureSpawnerBalanced::SpawnMode;
    ArmActivation(false);
    ArmStop(true);
  }
  ArmDoor(false);
  gmCreatureBase::DoInitialise();
}

void gmCreatureSpawnerBalanced::Activate(gmEvent*) {
  m_mode = &gmCreatureSpawnerBalanced::SpawnMode;
  ArmActivation(false);
  ArmStop(true);
}

void gmCreatureSpawnerBalanced::Update(float dt) {
  (this->*m_mode)(dt);
}

void gmCreatureSpawnerBalanced::NullMode(float) {}

void gmCreatureSpawnerBalanced::SpawnMode(float) {
  // The total is tested for equality before the active limit, so -1 is not met by a count rising
  // from 0, and a total of 0 finishes without a spawn. With a total of 3 and a limit of 2, two
  // creatures come, the third waits for a death, and the next pass finishes.
  if (m_spawnedTotal == m_totalLimit) {
    m_util.TriggerFinishedEvent();
    m_mode = &gmCreatureSpawnerBalanced::FinalWaitForAllChildrenDeadMode;
  } else if (m_activeChildren < m_activeLimit) {
    m_mode = &gmCreatureSpawnerBalanced::StartSpawnMode;
  }
}

void gmCreatureSpawnerBalanced::StartSpawnMode(float) {
  // A level whose creatures were left out (the game configuration's "spawnCreatures") leaves the list without
  // a creature: nothing can ever come, and the spawner ends.
  bool any = false;
  for (const gmCreatureSpawnerUtil::Data* record : m_util.GetList()) any = any || record->creature != nullptr;
  // An empty list passes this test and ends in the fatal error of GetSpawnCreature instead.
  if (!any && !m_util.GetList().empty()) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureSpawnerBalanced: spawner %d holds no creature and ends\n",
        GetInitialData() != nullptr ? static_cast<int>(GetInitialData()->GetObjectID()) : -1));
    m_mode = &gmCreatureSpawnerBalanced::FinalWaitForAllChildrenDeadMode;
    return;
  }
  SpawnIt();
  if (m_bunkerSpawner) {
    m_mode = &gmCreatureSpawnerBalanced::BunkerDelayMode;
  } else {
    m_timer = m_delay;
    m_mode = &gmCreatureSpawnerBalanced::DelayMode;
  }
}

void gmCreatureSpawnerBalanced::SpawnIt() {
  gmCreatureBase* c = GetSpawnCreature();
  if (c == nullptr) return;
  // The point goes into the creature's initial data, so it is written before the spawn call.
  m_util.PlaceAtSpawnPoint(c, GetPosition());
  gmCreatureSystem::SpawnCreature(c, m_util.GetSpawnEvent());
  if (m_bunkerSpawner) {
    if (c->IsOfCreatureType(c_aiTypes)) {
      auto* ai = static_cast<gmCreatureAI*>(c);
      ai->SetStateFlag(c_bunkerStateFlags);
      ai->SetBunkerSpawner(this);
      // Only AI creatures clear this flag; after another kind of creature the bunker waits for the
      // door alone.
      m_bunkerClear = false;
    }
    m_waitingForDoor = true;
    ArmDoor(true);
  }
  ++m_activeChildren;
  ++m_spawnedTotal;
  const mlVector3D at = c->GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureSpawnerBalanced: spawner %d spawns creature %d at %.2f %.2f %.2f\n",
      GetInitialData() != nullptr ? static_cast<int>(GetInitialData()->GetObjectID()) : -1,
      c->GetInitialData() != nullptr ? static_cast<int>(c->GetInitialData()->GetObjectID()) : -1, static_cast<double>(at.x),
      static_cast<double>(at.y), static_cast<double>(at.z)));
}

gmCreatureBase* gmCreatureSpawnerBalanced::GetSpawnCreature() {
  const std::vector<gmCreatureSpawnerUtil::Data*>& list = m_util.GetList();
  const unsigned int n = static_cast<unsigned int>(list.size());
  if (n > 0) {
    // Scales the draw to a starting index: with 4 entries and a draw of 40000, 160000 / 65536
    // gives 2, and the search runs on through 3, 0 and 1. Entries without a creature are passed
    // over.
    const unsigned int start = n * gmSoundRandom::Draw() / 65536u;
    for (unsigned int i = 0; i <= n; ++i) {
      gmCreatureBase* c = list[(start + i) % n]->creature;
      if (c == nullptr) continue;
      // A dead creature is recycled: it has to be uninitialised before the test below can accept
      // it.
      if (c->IsStatus(Status_Dead)) {
        c->Kill(false);
        c->Uninitialise();
      }
      if (c->IsStatus(Status_Uninitialised)) return c;
    }
  }
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureSpawnerBalanced: spawner %u has no dormant or dead creature to spawn among %u\n",
      GetInitialData() != nullptr ? static_cast<unsigned>(GetInitialData()->GetObjectID()) : 0u, n));
  qorFatalErrorMinimal();
}

// With a delay of 0.5 and steps of 0.2 the third update ends the wait. The spawn follows two
// updates later at the earliest, as spawn mode and start-spawn mode take one each.
void gmCreatureSpawnerBalanced::DelayMode(float dt) {
  m_timer -= dt;
  if (m_timer <= 0.0f) m_mode = &gmCreatureSpawnerBalanced::SpawnMode;
}

void gmCreatureSpawnerBalanced::BunkerDelayMode(float) {
  // Both conditions must hold, in whichever order they come true: DoorCloseCallback ends the
  // first, SetBunkerClear(true) fulfils the second.
  if (!m_waitingForDoor && m_bunkerClear) m_mode = &gmCreatureSpawnerBalanced::SpawnMode;
}

void gmCreatureSpawnerBalanced::DoorCloseCallback(gmEvent*) {
  m_waitingForDoor = false;
  ArmDoor(false);
}

void gmCreatureSpawnerBalanced::StopSpawningCallback(gmEvent*) {
  m_util.TriggerFinishedEvent();
  m_mode = &gmCreatureSpawnerBalanced::FinalWaitForAllChildrenDeadMode;
}

void gmCreatureSpawnerBalanced::FinalWaitForAllChildrenDeadMode(float) {
  // Children still active hold the spawner here, since its own kill would take them with it.
  if (m_activeChildren < 1) Kill(false);
}

void gmCreatureSpawnerBalanced::HandleMessage(const gmCreatureMessageHandle& handle) {
  gmCreatureMessage message;
  handle.GetMessage(message);
  if (message.type == gmCreatureMessage::MSG_CHILD_STATE_CHANGED) --m_activeChildren;
}

void gmCreatureSpawnerBalanced::DoKill(bool announce) {
  // The mode is cleared first, so that an update after the kill spawns nothing. Children that are
  // dead or uninitialised are left as they are.
  m_mode = &gmCreatureSpawnerBalanced::NullMode;
  gmCreatureBase::DoKill(announce);
  for (gmCreatureBase* child = GetFirstChild(); child != nullptr; child = GetNextChild(child))
    if (child->IsStatus(Status_Active | Status_Suspended)) child->Kill(false);
  ArmStop(false);
  ArmDoor(false);
}

gmCreatureSpawnerBalanced::ModeName gmCreatureSpawnerBalanced::GetModeName() const {
  if (m_mode == &gmCreatureSpawnerBalanced::NullMode) return Mode_Null;
  if (m_mode == &gmCreatureSpawnerBalanced::SpawnMode) return Mode_Spawn;
  if (m_mode == &gmCreatureSpawnerBalanced::StartSpawnMode) return Mode_StartSpawn;
  if (m_mode == &gmCreatureSpawnerBalanced::DelayMode) return Mode_Delay;
  if (m_mode == &gmCreatureSpawnerBalanced::BunkerDelayMode) return Mode_BunkerDelay;
  if (m_mode == &gmCreatureSpawnerBalanced::FinalWaitForAllChildrenDeadMode) return Mode_FinalWait;
  return Mode_Other;
}
