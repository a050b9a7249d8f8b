/*
 * Turns a level object's fields into the list, points and events that a spawner works with. The
 * work has two stages: the constructor creates the list records without creatures, and
 * ResolveLinks later looks the creatures up by id, fills the records in order and hangs each
 * creature under its owner. Afterwards the spawner asks for placements, which advance a shared
 * counter unless the scheme is random.
 */
#include "game/actors/spawning/GM_CreatureSpawnerUtil.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_LinkArrayData.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_ClearContainerOfPointers.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"
#include "sound/game/GM_SoundRandom.h"

namespace gmCreatureSpawnerUtilImpl {

// An empty name registers nothing and gives null, so users of the stored events have to allow for
// null.
gmEvent* RegisterNamed(const dbObject& object, const qorString& field) {
  const qorString& name = gmGetBrindleData(object, field.c_str(), qorEmptyString);
  return name.empty() ? nullptr : gmEventSystem::RegisterEvent(name);
}

// The id of the i-th object of a link array: the linked object's, or the id it was read with.
int LinkId(dbData& links, int i) {
  const dbObject* linked = links.GetDataLinkN(i);
  // The cast relies on the caller having looked the field up as dbDataType_LinkArray.
  return linked != nullptr ? linked->GetId() : static_cast<dbLinkArrayData&>(links).GetLinkIdN(i);
}

}  // namespace gmCreatureSpawnerUtilImpl

gmCreatureSpawnerUtil::gmCreatureSpawnerUtil(const dbObject* object) {
  using namespace gmCreatureSpawnerUtilImpl;
  if (object == nullptr) return;
  qorString codes = gmGetBrindleData(*object, gmCreatureDB::c_spawnListName.c_str(), qorEmptyString);
  if (codes.empty()) codes = gmGetBrindleData(*object, gmCreatureDB::c_creatureMix.c_str(), qorEmptyString);
  if (codes.empty()) {
    // Without codes the number of links sets the length of the list. These records keep code 0,
    // which counts as a creature entry, so the list has no wait or pause markers.
    dbData* creatures = gmCreatureDataField::Find(*object, gmCreatureDB::c_creaturesToSpawnName, dbDataType_LinkArray);
    const int count = creatures != nullptr ? creatures->GetDataCountN() : 0;
    for (int i = 0; i < count; ++i) m_list.push_back(new Data);
  } else {
    // A list such as "aawb" gives four records, of which 0, 1 and 3 take creatures and 2 is a wait
    // marker.
    for (char code : codes) {
      Data* record = new Data;
      record->code = static_cast<std::int8_t>(code);
      m_list.push_back(record);
    }
  }
  if (dbData* points = gmCreatureDataField::Find(*object, gmCreatureDB::c_spawnPoints, dbDataType_LinkArray)) {
    for (int i = 0; i < points->GetDataCountN(); ++i) {
      const dbObject* point = points->GetDataLinkN(i);
      // Unresolved links are dropped, so there can be fewer points than links; a point object
      // without a position counts as the zero vector.
      if (point != nullptr)
        m_spawnPoints.push_back(gmGetBrindleData(*point, gmCreatureDB::c_positionName.c_str(), mlVector3DZero));
    }
  }
  m_spawnEvent = RegisterNamed(*object, gmCreatureDB::c_spawnEventLabel);
  m_finishedEvent = RegisterNamed(*object, gmCreatureDB::c_eventWhenFinishedName);
  if (dbData* scheme = gmCreatureDataField::Find(*object, gmCreatureDB::c_spawnPointScheme, dbDataType_Enum))
    m_spawnPointScheme = scheme->GetDataEnum();
}

// The list owns its records, but not the creatures they point to.
gmCreatureSpawnerUtil::~gmCreatureSpawnerUtil() {
  std::vector<void*> records(m_list.begin(), m_list.end());
  qorClearContainerOfPointers(records);
  m_list.clear();
  m_spawnPoints.clear();
}

void gmCreatureSpawnerUtil::ResolveLinks(const dbObject* object, gmCreatureBase* owner) {
  using namespace gmCreatureSpawnerUtilImpl;
  if (object == nullptr) return;
  dbData* creatures = gmCreatureDataField::Find(*object, gmCreatureDB::c_creaturesToSpawnName, dbDataType_LinkArray);
  if (creatures == nullptr) return;
  std::size_t next = 0;
  for (int i = 0; i < creatures->GetDataCountN(); ++i) {
    while (next < m_list.size() && !m_list[next]->IsCreatureEntry()) ++next;
    if (next == m_list.size()) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmCreatureSpawnerUtil: spawner %d names %d creatures for fewer creature entries in its list\n",
          static_cast<int>(object->GetId()), creatures->GetDataCountN()));
      qorFatalErrorMinimal();
    }
    // The entry is used up before the creature is looked up, so a missing or refused creature
    // leaves its own entry null and does not shift the later ones. If the second of three links is
    // not found, the third still fills the third creature entry.
    Data& record = *m_list[next++];
    const int id = LinkId(*creatures, i);
    gmCreatureBase* creature = gmCreatureSystem::FindCreature(id);
    if (creature == nullptr) continue;
    // The player and the companion belong to no spawner; the spawner itself or one of its ancestors as its
    // child would close a loop that no walk of the creature tree leaves.
    bool refused = creature->IsOfCreatureType(gmCreatureSystem::c_playerAndCompanionTypes);
    // Walks from the owner up through its parents and stops at the first match; without an owner
    // there is nothing to compare.
    for (const gmCreatureBase* at = owner; at != nullptr && !refused; at = at->GetParent()) refused = at == creature;
    if (refused) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmCreatureSpawnerUtil: spawner %d cannot spawn creature %d: left out\n", static_cast<int>(object->GetId()),
          id));
      continue;
    }
    record.creature = creature;
    if (owner != nullptr) creature->SetParent(owner, 0);
  }
}

void gmCreatureSpawnerUtil::TriggerFinishedEvent() {
  if (m_finishedEvent != nullptr) m_finishedEvent->Trigger();
}

mlVector3D gmCreatureSpawnerUtil::ChooseSpawnPoint(const mlVector3D& ownPosition) {
  const unsigned int n = static_cast<unsigned int>(m_spawnPoints.size());
  if (n == 0) return ownPosition;
  // With 3 points and a draw of 50000, 150000 / 65536 picks index 2.
  if (m_spawnPointScheme == Scheme_Random) return m_spawnPoints[n * gmSoundRandom::Draw() / 65536u];
  // A scheme other than random takes the points in turn: 3 points give 0, 1, 2, then 0 again. The
  // counter belongs to this object, so all its creatures share one sequence.
  return m_spawnPoints[m_nextSpawnPoint++ % n];
}

void gmCreatureSpawnerUtil::PlaceAtSpawnPoint(gmCreatureBase* creature, const mlVector3D& ownPosition) {
  // The point is chosen before the initial data is checked, so a creature without such data still
  // uses up a turn.
  const mlVector3D at = ChooseSpawnPoint(ownPosition);
  if (gmInitialCreatureData* initial = creature->GetInitialData()) initial->SetPosition(at);
}
