// The level's squads: one for each squad id that the level's creature data names, sized by how many
// creatures name it. A squad is spare until its first creature finds it, in use while it has members and
// spare again once the last one leaves; no squad is destroyed before the manager shuts down.
#pragma once
#include <map>

class gmSquad;

class gmSquadManager {
 public:
  static constexpr int c_idLimit = 256;

  // `sizes`: squad id to the number of creatures naming it. A size above the formation tables' 24 is fatal.
  static void Startup(const std::map<int, int>& sizes);
  static void Shutdown();
  static gmSquadManager* GetInstance() { return s_Instance; }

  // Null for an id outside 0 to 255 or one the level does not name.
  gmSquad* FindSquad(int id);
  void DeleteSquad(gmSquad* squad);
  void Update(float dt);

  // The squad of that id whether in use or spare; null when the level does not name it.
  gmSquad* PeekSquad(int id) const;
  bool IsInUse(const gmSquad* squad) const;

  static gmSquadManager* s_Instance;

 private:
  explicit gmSquadManager(const std::map<int, int>& sizes);
  ~gmSquadManager();

  std::map<int, gmSquad*> m_inUse;
  std::map<int, gmSquad*> m_spare;
};
