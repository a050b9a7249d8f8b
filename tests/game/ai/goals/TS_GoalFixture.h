// The goal tests' fixture: the pathfinder's clean state (PathfindTest), a navigation map served from a
// temporary data root when a test starts one, the shared generator seeded, the level clock, and members with
// plain bodies. Header-only.
#pragma once
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/flow/executor/GM_GameTime.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"
#include "tests/game/ai/squads/TS_SquadMember.h"
#include "tests/support/TS_TempDataRoot.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tsGoal {

// The shared generator's draws as the goals make them, from the same seed.
struct Draws {
  explicit Draws(std::uint32_t seed) : state(seed) {}
  unsigned int Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 16;
  }
  float Fraction() { return static_cast<float>(Next()) * gmSoundRandom::kReciprocalMax; }
  float Uniform(float a, float b) { return a + (b - a) * Fraction(); }
  int Below(unsigned int n) { return static_cast<int>(Next() * n / 65536u); }
  std::uint32_t state;
};

// A fixed place something can aim at.
class Place : public gmPositionable {
 public:
  explicit Place(const mlVector3D& at) : position(at) {}
  mlVector3D GetPosition() const override { return position; }
  mlQuaternion GetOrientation() const override { return mlQuaternionIdentity; }
  mlVector3D position;
};

// A member with a generation id, so that messages reach it.
class Member : public tsSquad::Member {
 public:
  Member(const mlVector3D& at, std::uint64_t type) : tsSquad::Member(at, 100.0f, nullptr, type) {
    SetUniqueGenerationID(1);
  }
  using gmCreatureAI::JoinedSquad;
};

class Fixture : public PathfindTest {
 protected:
  static constexpr std::uint32_t c_seed = 4321;

  void SetUp() override {
    PathfindTest::SetUp();
    gmSoundRandom::OwnSeed() = c_seed;
  }
  void TearDown() override {
    m_members.clear();
    m_squads.clear();
    m_gameTime.reset();
    PathfindTest::TearDown();
  }
  // The map served as the level's navigation map, or a level without one (null).
  void StartMap(gmPathfinderMap* map) {
    if (map == nullptr) {
      gmPathfinderManager::Startup("Levels/NoMap/");
      return;
    }
    m_root.Write("Levels/Test/pathfinder.gbin", tsPathfind::Write(*map, true));
    gmPathfinderManager::Startup("Levels/Test/");
  }
  void StartClock() { m_gameTime = std::make_unique<gmGameTime>(); }
  tsGoal::Member& Member(const mlVector3D& at, std::uint64_t type = 0x400) {
    m_members.push_back(std::make_unique<tsGoal::Member>(at, type));
    return *m_members.back();
  }
  // A squad that outlives the members; they join it in order, the first leading.
  gmSquad& Squad(const std::vector<tsGoal::Member*>& members) {
    m_squads.push_back(std::make_unique<gmSquad>(static_cast<int>(m_squads.size()), static_cast<int>(members.size())));
    gmSquad& squad = *m_squads.back();
    for (tsGoal::Member* member : members) member->Join(squad);
    return squad;
  }

  tsTempDataRoot m_root;
  std::unique_ptr<gmGameTime> m_gameTime;
  std::vector<std::unique_ptr<gmSquad>> m_squads;
  std::vector<std::unique_ptr<tsGoal::Member>> m_members;
};

}  // namespace tsGoal
