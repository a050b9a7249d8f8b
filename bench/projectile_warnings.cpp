// The warnings the player's projectiles give the AI: a full pool of each of the player's projectile types that
// warn (the rocket launcher's 8 rockets, the two homing launchers' 4 missiles each and the grenade launcher's 10
// shells), each reported once a frame through the projectile message manager with its motion's path estimator,
// over a crowd of 48 soldiers standing in a grid about the shots' paths (the warned creatures' knowledge
// written), as the projectile base's update reports them. Prints the median and worst time per frame beside the
// console's frame of 33.4 ms.
#include "bench/BN_FrameTimes.h"
#include "files/PK_Directory.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/creature/GM_ProjectileMessageManager.h"
#include "game/weapons/logic/GM_PathEstimator_ParabolicGravity.h"
#include "game/weapons/logic/GM_PathEstimator_Straight.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"
#include "platform/host/HOST_Options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 6;
constexpr int kColumns = 8;
constexpr int kStraightShots = 8 + 4 + 4;
constexpr int kShells = 10;
constexpr int kFrames = 3000;
constexpr float kFrameTime = 1.0f / 30.0f;
constexpr double kConsoleFrameMs = 33.4;

// A soldier without a body where it is put.
class Soldier : public gmCreatureAI {
 public:
  explicit Soldier(const mlVector3D& at) : gmCreatureAI(nullptr, 0x400, "gmActorLightGrunt"), m_at(at) {}
  mlVector3D GetPosition() const override { return m_at; }

 private:
  mlVector3D m_at;
};

struct Shot {
  mlVector3D position;
  mlVector3D velocity;
  const gmPathEstimator* estimator;
};

}  // namespace

int main() {
  // The creature system over an empty sample level of a data root of its own.
  char pattern[] = "/tmp/robots-bench-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  std::filesystem::create_directories(folder + "/Levels/Sample");
  for (const char* file : {"/creature.tmd", "/MetaGame.tmd", "/MetaGame.tdb"})
    std::filesystem::copy_file(std::string(ROBOTS_DATA_DIR) + file, folder + file);
  std::ofstream(folder + "/Levels/Sample/creature.tdb")
      << "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n}\n~Instances\n{\n}\n";
  platform::host::SetDataRoot(folder.c_str());
  pkDirectory::Instance().Reset();
  dbDictionaryManager::Startup(true);
  if (dbDictionaryManager::LoadDictionary("creature.tmd") == nullptr) {
    std::printf("projectile warnings: the creature dictionary did not load\n");
    return 1;
  }
  // The sample meta game: episode 0, whose level lies in "Levels/Sample/".
  gmMetaGame::Startup();
  gmCreatureSystem::Startup();
  std::vector<std::unique_ptr<Soldier>> crowd;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      crowd.push_back(std::make_unique<Soldier>(mlVector3D(8.0f * column, 8.0f * row - 20.0f, 0.0f)));
      gmCreatureSystem::Creature_UpdateList_Resume(crowd.back().get());
    }
  }
  gmCreatureBase shooter(nullptr, 0x2);
  // The shots fan out over the crowd from the robot, moving on each frame and wrapping back to the start.
  std::vector<Shot> shots;
  for (int i = 0; i < kStraightShots; ++i) {
    const float angle = -0.6f + 1.2f * static_cast<float>(i) / kStraightShots;
    shots.push_back({mlVector3D(-10.0f, 0.0f, 1.5f), mlVector3D(40.0f * std::cos(angle), 40.0f * std::sin(angle), 0.0f),
                     &c_straightPathEstimator});
  }
  for (int i = 0; i < kShells; ++i) {
    const float angle = -0.5f + 1.0f * static_cast<float>(i) / kShells;
    shots.push_back({mlVector3D(-10.0f, 0.0f, 1.5f), mlVector3D(30.0f * std::cos(angle), 30.0f * std::sin(angle), 12.0f),
                     &c_artilleryPathEstimator});
  }
  int frame = 0;
  int warned = 0;
  const auto Frame = [&] {
    for (Shot& shot : shots) {
      const float t = static_cast<float>(frame % 90) * kFrameTime;
      mlVector3D at = mlVector3D(-10.0f, 0.0f, 1.5f) + shot.velocity * t;
      if (shot.estimator == &c_artilleryPathEstimator) at.z += 0.5f * gmPathEstimator_ParabolicGravity::c_gravity * t * t;
      shot.position = at;
      gmProjectileMessageManager::SubmitProjectileStatus(shot.position, shot.velocity, &shooter, shot.estimator);
    }
    // What the warned soldiers ask of their reports, as their decision logic does.
    for (const auto& soldier : crowd) {
      const gmKnowledgeModel::ProximalProjectile* record = soldier->GetKnowledgeModel()->GetProximalProjectile();
      mlVector3D predicted;
      if (record->estimator != nullptr &&
          record->estimator->Intersects(record->position, record->direction, soldier->GetPosition(), 6.0f, predicted))
        ++warned;
    }
    ++frame;
  };
  const std::vector<double> times = bnSortedFrameTimes(Frame, 100, kFrames);
  const double median = times[times.size() / 2];
  const double worst = times.back();
  std::printf("projectile warnings: %d projectiles of the player's reported each frame over %d AI soldiers (%d "
              "estimates said a path passes)\n",
              static_cast<int>(shots.size()), kRows * kColumns, warned);
  std::printf("frame: median %.4f ms, worst %.4f ms; the console's frame: %.1f ms (median %.3f%% of it)\n", median,
              worst, kConsoleFrameMs, 100.0 * median / kConsoleFrameMs);
  for (const auto& soldier : crowd) gmCreatureSystem::Creature_UpdateList_Remove(soldier.get());
  crowd.clear();
  gmCreatureSystem::Shutdown();
  gmMetaGame::Shutdown();
  dbDictionaryManager::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
