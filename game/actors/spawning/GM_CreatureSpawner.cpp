/*
 * Spawns the creatures of a list one after another, in cycles, and dies once spawning is finished
 * and its children are gone. Update runs the current mode: StartSpawnMode spawns an entry through
 * SpawnIt, then PostSpawnDecision picks a plain delay, a wait for the children's deaths, or the
 * end. Those waits rest on m_liveChildren, raised at each spawn and lowered by each
 * MSG_CHILD_STATE_CHANGED. ForceSpawn takes creatures from the same list outside the modes and
 * shares its index and count.
 */
#include "game/actors/spawning/GM_CreatureSpawner.h"

#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/creature/GM_CreatureMessageHandle.h"

namespace gmCreatureSpawnerImpl {

// Gives -1 for a creature without initial data, so the debug line can still be written.
int ObjectID(const gmCreatureBase* creature) {
  const gmInitialCreatureData* initial = creature->GetInitialData();
  return initial != nullptr ? initial->GetObjectID() : -1;
}

void NoteSpawn(const gmCreatureBase* spawner, const gmCreatureBase* creature) {
  const mlVector3D at = creature->GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureSpawner: spawner %d spawns creature %d at %.2f %.2f %.2f\n",
                                                              ObjectID(spawner), ObjectID(creature), at.x, at.y, at.z));
}

// Status bits: dormant, active or suspended, suspended or dead, and any a forced spawn may take.
constexpr std::uint32_t kLiving = gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended;
constexpr std::uint32_t kSuspendedOrDead = gmCreatureBase::Status_Suspended | gmCreatureBase::Status_Dead;
// Active creatures are left out, so a forced spawn does not pull one out of play.
constexpr std::uint32_t kForceable = gmCreatureBase::Status_Uninitialised | kSuspendedOrDead;

}  // namespace gmCreatureSpawnerImpl

// Binds the events but does not wait on them yet; DoInitialise arms them. Without data for them,
// the spawner does one cycle with no delays.
gmCreatureSpawner::gmCreatureSpawner(const dbObject* object) : gmCreatureBase(object, c_creatureType), m_util(object) {
  if (object == nullptr) return;
  const qorString& activation = gmGetBrindleData(*object, gmCreatureDB::c_activationEventName.c_str(), qorEmptyString);
  if (!activation.empty()) {
    m_hasActivationEvent = true;
    m_activation.Initialise(activation, this, &gmCreatureSpawner::Activate);
  }
  const qorString& stop = gmGetBrindleData(*object, gmCreatureDB::c_stopEvent.c_str(), qorEmptyString);
  if (!stop.empty()) m_stop.Initialise(stop, this, &gmCreatureSpawner::StopSpawningCallback);
  m_cycles = gmGetBrindleData(*object, gmCreatureDB::c_numberOfCyclesName.c_str(), 1);
  m_cycleDelay = gmGetBrindleData(*object, gmCreatureDB::c_cycleTimerDelayName.c_str(), 0.0f);
  m_delay = gmGetBrindleData(*object, gmCreatureDB::c_timerDelayName.c_str(), 0.0f);
}

gmCreatureSpawner::~gmCreatureSpawner() = default;

void gmCreatureSpawner::Startup(const dbObject* object) {
  m_util.ResolveLinks(object, this);
  gmCreatureBase::Startup(object);
}

// Calls Wait only when the state changes, so repeated requests do not reach the event callback.
// m_activationArmed must therefore be changed nowhere else.
void gmCreatureSpawner::ArmActivation(bool on) {
  if (on != m_activationArmed) m_activation.Wait(on);
  m_activationArmed = on;
}

void gmCreatureSpawner::ArmStop(bool on) {
  if (on != m_stopArmed) m_stop.Wait(on);
  m_stopArmed = on;
}

// Resets all progress, so a spawner brought back starts at the top of its list. With an activation
// event it idles until Activate; without one it spawns on its first update.
void gmCreatureSpawner::DoInitialise() {
  m_listIndex = 0;
  m_cyclesDone = 0;
  m_liveChildren = 0;
  m_timer = 0.0f;
  if (m_hasActivationEvent) {
    m_mode = &gmCreatureSpawner::NullMode;
    ArmActivation(true);
    ArmStop(false);
  } else {
    m_mode = &gmCreatureSpawner::StartSpawnMode;
    ArmActivation(false);
    ArmStop(true);
  }
  gmCreatureBase::DoInitialise();
}

void gmCreatureSpawner::Activate(gmEvent*) {
  m_mode = &gmCreatureSpawner::StartSpawnMode;
  ArmActivation(false);
}

void gmCreatureSpawner::StopSpawningCallback(gmEvent*) {
  FinishSpawning();
}

// While driven externally no mode runs, so neither the timers nor the waits move on.
void gmCreatureSpawner::Update(float dt) {
  if (!m_drivenExternally) (this->*m_mode)(dt);
}

void gmCreatureSpawner::NullMode(float) {}

void gmCreatureSpawner::StartSpawnMode(float) {
  SpawnIt();
  PostSpawnDecision();
}

// The index moves on only after a spawn. If the entry's creature is still alive, nothing happens
// here and the same entry is tried again after the delay.
void gmCreatureSpawner::SpawnIt() {
  const std::vector<gmCreatureSpawnerUtil::Data*>& list = m_util.GetList();
  if (m_listIndex < 0 || m_listIndex >= static_cast<int>(list.size())) return;
  const gmCreatureSpawnerUtil::Data& record = *list[m_listIndex];
  if (!record.IsCreatureEntry() || record.creature == nullptr) return;
  gmCreatureBase* c = record.creature;
  // A creature that died in an earlier cycle has to be returned to uninitialised before it can be
  // spawned again.
  if (c->GetStatus() == Status_Dead) {
    c->Kill(false);
    c->Uninitialise();
  }
  if (c->GetStatus() != Status_Uninitialised) return;
  // The place has to be set before the spawn, so that the creature comes into the game there.
  m_util.PlaceAtSpawnPoint(c, GetPosition());
  gmCreatureSpawnerImpl::NoteSpawn(this, c);
  gmCreatureSystem::SpawnCreature(c, m_util.GetSpawnEvent());
  ++m_liveChildren;
  ++m_listIndex;
}

// Looks at the entry after the one just spawned. For A, wait, B with one cycle: after A the index
// is 1, a wait, so it moves to 2 and B comes once A is dead; after B the index is 3, past the end,
// and spawning finishes.
void gmCreatureSpawner::PostSpawnDecision() {
  const std::vector<gmCreatureSpawnerUtil::Data*>& list = m_util.GetList();
  const int length = static_cast<int>(list.size());
  const int i = m_listIndex;
  // An empty list also ends up here, which keeps the modulo below from dividing by zero.
  if (i >= length) {
    m_listIndex = 0;
    ++m_cyclesDone;
    if (m_cycles != c_endlessCycles && m_cyclesDone >= m_cycles) {
      FinishSpawning();
      return;
    }
    m_timer = m_cycleDelay;
    m_mode = &gmCreatureSpawner::SetWaitAllChildrenDeadMode;
    return;
  }
  if (list[i]->code == gmCreatureSpawnerUtil::c_codeWait) {
    // Runs of waits count as one. For A, wait the search wraps from 1 to 0, which closes a cycle,
    // so the cycle delay applies instead of the delay between entries.
    int next = (i + 1) % length;
    while (list[next]->code == gmCreatureSpawnerUtil::c_codeWait && next != i) next = (next + 1) % length;
    m_listIndex = next;
    // Back at the list's start (or round a list of waits only): a cycle is done here, and a limited number of
    // cycles ends here too, once the children are dead.
    if (next <= i) {
      ++m_cyclesDone;
      if (m_cycles != c_endlessCycles && m_cyclesDone >= m_cycles) {
        FinishSpawning();
        return;
      }
      m_timer = m_cycleDelay;
    } else {
      m_timer = m_delay;
    }
    m_mode = &gmCreatureSpawner::SetWaitAllChildrenDeadMode;
    return;
  }
  m_timer = m_delay;
  m_mode = &gmCreatureSpawner::DelayMode;
}

// The spawn follows one update after the timer runs out: a delay of 1.0 with steps of 0.4 goes
// 0.6, 0.2, -0.2, the third update changes the mode and the fourth spawns.
void gmCreatureSpawner::DelayMode(float dt) {
  m_timer -= dt;
  if (m_timer <= 0.0f) m_mode = &gmCreatureSpawner::StartSpawnMode;
}

// The timer stands still while a child lives, so the delay is counted from the last death and not
// from the last spawn.
void gmCreatureSpawner::SetWaitAllChildrenDeadMode(float dt) {
  if (m_liveChildren >= 1) return;
  m_timer -= dt;
  if (m_timer <= 0.0f) m_mode = &gmCreatureSpawner::StartSpawnMode;
}

// The finished event tells that no more creatures will come, not that they are dead; the spawner
// itself lives on until the last child is gone.
void gmCreatureSpawner::FinishSpawning() {
  m_util.TriggerFinishedEvent();
  m_mode = &gmCreatureSpawner::FinalWaitForAllChildrenDeadMode;
}

void gmCreatureSpawner::FinalWaitForAllChildrenDeadMode(float) {
  if (m_liveChildren < 1) Kill(false);
}

// Each such message is taken as one death, whichever child sent it, so the count stays right only
// if a child sends it once per life.
void gmCreatureSpawner::HandleMessage(const gmCreatureMessageHandle& handle) {
  gmCreatureMessage message;
  handle.GetMessage(message);
  if (message.type == gmCreatureMessage::MSG_CHILD_STATE_CHANGED) --m_liveChildren;
}

void gmCreatureSpawner::DoKill(bool announce) {
  using namespace gmCreatureSpawnerImpl;
  // Stops the spawning before the children are killed, so that their deaths cannot lead to a new
  // spawn.
  m_mode = &gmCreatureSpawner::NullMode;
  gmCreatureBase::DoKill(announce);
  for (gmCreatureBase* child = GetFirstChild(); child != nullptr; child = GetNextChild(child))
    if (child->IsStatus(kLiving)) child->Kill(false);
  // A dead spawner must not react to the stop event, which would fire the finished event and set a
  // waiting mode again.
  ArmStop(false);
}

// Spawns the next usable creature at the given place at once, regardless of delays, waits and
// cycles. Returns null when the list is empty or holds no creature that can be taken.
gmCreatureBase* gmCreatureSpawner::ForceSpawn(const mlVector3D& position, const mlQuaternion& orientation) {
  using namespace gmCreatureSpawnerImpl;
  const std::vector<gmCreatureSpawnerUtil::Data*>& list = m_util.GetList();
  const int length = static_cast<int>(list.size());
  if (length == 0) return nullptr;
  const int start = m_listIndex >= 0 && m_listIndex < length ? m_listIndex : 0;
  gmCreatureBase* c = nullptr;
  // Goes once round the list from the current index: with 4 entries and index 3 it tries 3, 0, 1,
  // 2. Waits and active creatures are passed over.
  for (int step = 0; step < length && c == nullptr; ++step) {
    const int at = (start + step) % length;
    const gmCreatureSpawnerUtil::Data& record = *list[at];
    if (record.IsCreatureEntry() && record.creature != nullptr && record.creature->IsStatus(kForceable)) {
      c = record.creature;
      m_listIndex = at;
    }
  }
  if (c == nullptr) return nullptr;
  if (c->IsStatus(kSuspendedOrDead)) {
    c->Kill(false);
    c->Uninitialise();
  }
  // Written to the initial data before the spawn and after the old life has been ended, so the new
  // life starts from these values.
  if (gmInitialCreatureData* initial = c->GetInitialData()) {
    initial->SetOrientation(orientation);
    initial->SetPosition(position);
  }
  if (c->GetStatus() != Status_Uninitialised) return nullptr;
  gmCreatureSystem::SpawnCreature(c, m_util.GetSpawnEvent());
  ++m_liveChildren;
  // Wraps to 0 after the last entry, so repeated forced spawns take the list in turn without
  // counting cycles.
  m_listIndex = (m_listIndex + 1) % length;
  return c;
}

// Looks at the first entry only, and answers 1 when the list is empty or that entry has no
// creature.
std::uint64_t gmCreatureSpawner::GetFirstCreatureType() const {
  const std::vector<gmCreatureSpawnerUtil::Data*>& list = m_util.GetList();
  if (list.empty() || list.front()->creature == nullptr) return 1;
  return list.front()->creature->GetCreatureType();
}

// Turns the mode pointer into a value that can be compared outside. A mode added later reads as
// Mode_Other until it gets a line here.
gmCreatureSpawner::ModeName gmCreatureSpawner::GetModeName() const {
  if (m_mode == &gmCreatureSpawner::NullMode) return Mode_Null;
  if (m_mode == &gmCreatureSpawner::StartSpawnMode) return Mode_StartSpawn;
  if (m_mode == &gmCreatureSpawner::DelayMode) return Mode_Delay;
  if (m_mode == &gmCreatureSpawner::SetWaitAllChildrenDeadMode) return Mode_WaitAllChildrenDead;
  if (m_mode == &gmCreatureSpawner::FinalWaitForAllChildrenDeadMode) return Mode_FinalWait;
  return Mode_Other;
}
