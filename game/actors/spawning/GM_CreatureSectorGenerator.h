// A generator chained into a sequence of sectors: activating one kills the sector that was current (not its
// creatures) and makes itself current.
#pragma once
#include "game/actors/spawning/GM_CreatureGeneratorBase.h"

class gmCreatureSectorGenerator : public gmCreatureGeneratorBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x8ull;

  // Registers itself with the sector manager.
  explicit gmCreatureSectorGenerator(const dbObject* object);
  ~gmCreatureSectorGenerator() override;

  void Update(float dt) override;
  void HandleMessage(const gmCreatureMessageHandle& handle) override;

  int GetNextSectorID() const { return m_nextSectorID; }
  gmCreatureSectorGenerator* GetNextSector() const { return m_nextSector; }
  gmCreatureSectorGenerator* GetPreviousSector() const { return m_previousSector; }
  void SetNextSector(gmCreatureSectorGenerator* next) { m_nextSector = next; }
  void SetPreviousSector(gmCreatureSectorGenerator* previous) { m_previousSector = previous; }

 protected:
  void DoInitialise() override;

 private:
  int m_nextSectorID;
  gmCreatureSectorGenerator* m_nextSector;
  gmCreatureSectorGenerator* m_previousSector;
};
