// What the pathfinder asks of an AI creature beyond its body, type and state flags: whether it is in a
// squad and the last sector its knowledge model found it in. The AI creature registers the two answers;
// until it does, no creature is in a squad and none knows its sector.
#pragma once

class gmCreatureAI;
class gmPathfindSector;

class gmPathfindCreatureLinks {
 public:
  using SquadQuery = bool (*)(const gmCreatureAI* creature);
  using SectorQuery = gmPathfindSector* (*)(const gmCreatureAI* creature);

  // Null puts the default back.
  static void SetSquadQuery(SquadQuery query) { s_squadQuery = query; }
  static void SetLastValidSectorQuery(SectorQuery query) { s_sectorQuery = query; }

  static bool IsInASquad(const gmCreatureAI* creature) {
    return creature != nullptr && s_squadQuery != nullptr && s_squadQuery(creature);
  }
  static gmPathfindSector* LastValidSector(const gmCreatureAI* creature) {
    return creature != nullptr && s_sectorQuery != nullptr ? s_sectorQuery(creature) : nullptr;
  }

 private:
  static inline SquadQuery s_squadQuery = nullptr;
  static inline SectorQuery s_sectorQuery = nullptr;
};
