// What every spawner reads from its level object: the spawn list (a creature entry per code, with the wait
// markers "w" and "p"), the spawn points, the spawn and finished events and how the points are taken in
// turn. The plain and balanced spawners, the drop ship and the iceberg keep one each.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>
#include <vector>

class dbObject;
class gmCreatureBase;
class gmEvent;

class gmCreatureSpawnerUtil {
 public:
  // List codes: wait until every child is dead; hold the list here.
  static constexpr char c_codeWait = 'w';
  static constexpr char c_codePause = 'p';
  enum SpawnPointScheme { Scheme_Random = 0, Scheme_Sequential = 1 };

  struct Data {
    std::int8_t code = 0;
    gmCreatureBase* creature = nullptr;
    // Neither "w" nor "p".
    bool IsCreatureEntry() const { return code != c_codeWait && code != c_codePause; }
  };

  // The list from "SpawnList" (or "CreatureMix" when that is empty), one entry per character, or one
  // creature entry per element of "CreaturesToSpawn" without either; the positions of the "SpawnPoints"
  // objects; "SpawnEvent" and "EventWhenFinished" registered; "SpawnPointScheme".
  explicit gmCreatureSpawnerUtil(const dbObject* object);
  virtual ~gmCreatureSpawnerUtil();
  gmCreatureSpawnerUtil(const gmCreatureSpawnerUtil&) = delete;
  gmCreatureSpawnerUtil& operator=(const gmCreatureSpawnerUtil&) = delete;

  // Gives the creature entries, in order, the creatures "CreaturesToSpawn" names and makes each a child
  // of `owner`. More creatures than creature entries is fatal.
  void ResolveLinks(const dbObject* object, gmCreatureBase* owner);
  void TriggerFinishedEvent();

  // The next spawn point: random (scheme 0) or in turn; the owner's own position without points.
  mlVector3D ChooseSpawnPoint(const mlVector3D& ownPosition);
  // Writes the next spawn point into the creature's initial placement.
  void PlaceAtSpawnPoint(gmCreatureBase* creature, const mlVector3D& ownPosition);

  const std::vector<Data*>& GetList() const { return m_list; }
  int GetListLength() const { return static_cast<int>(m_list.size()); }
  const std::vector<mlVector3D>& GetSpawnPoints() const { return m_spawnPoints; }
  gmEvent* GetSpawnEvent() const { return m_spawnEvent; }
  gmEvent* GetFinishedEvent() const { return m_finishedEvent; }
  int GetSpawnPointScheme() const { return m_spawnPointScheme; }

 private:
  std::vector<Data*> m_list;
  std::vector<mlVector3D> m_spawnPoints;
  gmEvent* m_spawnEvent = nullptr;
  gmEvent* m_finishedEvent = nullptr;
  unsigned int m_nextSpawnPoint = 0;
  int m_spawnPointScheme = Scheme_Random;
};
