// The jet bike's pool among a level's actor pools, in the game's own process: the level's animation files (the two
// soldiers' figures, the bike's own and the walker the player's robot is made of) load whole wherever the bike
// stands in the pool list, the bike's type takes its own prototype, raised once, and a suspend and resume builds
// the bikes again over the reloaded files, each reloaded prototype raised once again.
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/actors/pools/GM_ActorPoolBase.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_AnimationLevel.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_ZipWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gmJetBikePoolTest {

// The sample level's animation files, each a zip holding the figure's scene as the disc stores it.
constexpr const char* kJetBikePoolFigures[] = {"Grunt", "MediumGrunt", "JetBike", "Walker"};

class JetBikePool : public ts::AnimationLevelTest {
 protected:
  // The figures' zips and the level's "AnimConfig" naming them, with `actors` as both sets' pools; false without
  // the source folder.
  bool WriteLevel(const std::vector<std::string>& actors) const {
    std::string files;
    for (const char* figure : kJetBikePoolFigures) {
      const ts::SampleFigure sample(figure);
      if (!sample.Found()) return false;
      const std::string name = std::string(figure);
      root.Write("animation/" + name + ".zip",
                 ts::ZipWriter().Add(name + ".gbin", sample.WriteWithoutMeshes(true)).Build());
      files += "\t\t\t" + name + ".zip\n";
    }
    std::string pools;
    for (const std::string& actor : actors) pools += "\t\t\t" + actor + "\n";
    const std::string set = "\t\t~ZipNames\n\t\t{\n" + files + "\t\t}\n\t\t~ActorPool\n\t\t{\n" + pools + "\t\t}\n";
    root.Write(directory + "AnimConfig.gtxt", "~AnimConfig\n{\n\t3\n\t~Level_Not_Complete\n\t{\n" + set +
                                                  "\t}\n\t~Level_Complete\n\t{\n" + set + "\t}\n}\n");
    return true;
  }

  // What the level's start-up should leave: every figure loaded with its prototype, the bike's pool full of bikes
  // whose type carries the soldier's prototype.
  static void ExpectLevelWhole(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(gmAnimationManager::GetLevelAnimationNodes().size(), std::size(kJetBikePoolFigures));
    for (const char* prototype : {"AnimProto_Grunt", "AnimProto_MediumGrunt", "AnimProto_JetBike", "AnimProto_Walker"})
      EXPECT_NE(anAnimationManager::FindPrototype(qorString(prototype)), nullptr) << prototype;
    gmActorPoolBase* bikes = gmActorPoolManager::GetPool("gmActorJetBike");
    ASSERT_NE(bikes, nullptr);
    EXPECT_EQ(bikes->GetSize(), 10);
    ASSERT_NE(gmActorJetBike::GetStaticDataOfType(), nullptr);
    EXPECT_NE(gmActorJetBike::GetStaticDataOfType()->GetPrototypeActor(), nullptr)
        << "the bike's type is made over its own figure";
    // "Body" lies 1.46 under the root in the figure: raised by 2.5 once, not once per start-up.
    anAnimationPrototype* bike = anAnimationManager::FindPrototype(qorString("AnimProto_JetBike"));
    ASSERT_NE(bike, nullptr);
    bike->EnsureNeutralData();
    float bodyZ = -100.0f;
    for (int i = 0; i < bike->GetNodeCount(); ++i)
      if (bike->GetNeutralData(i)->name.GetString() == qorString("Body"))
        bodyZ = bike->GetNeutralData(i)->sceneNode->GetLocalToParentTransform()->GetTranslation().z;
    EXPECT_NEAR(bodyZ, 1.04f, 1e-4f);
    EXPECT_NE(gmActorPoolManager::GetPool("gmActorLightGrunt"), nullptr);
  }

};

TEST_F(JetBikePool, TheLevelsFiguresLoadWholeWhereverTheBikeStandsInThePoolsAndComeBackAfterASuspend) {
  const std::vector<std::vector<std::string>> lists = {
      {"gmActorGrenadeGrunt", "gmActorLightGrunt", "gmActorJetBike"},
      {"gmActorJetBike", "gmActorGrenadeGrunt", "gmActorLightGrunt"},
      {"gmActorGrenadeGrunt", "gmActorJetBike", "gmActorLightGrunt"},
      {"gmActorLightGrunt", "gmActorJetBike"},
  };
  for (const std::vector<std::string>& list : lists) {
    SCOPED_TRACE(list.front() + " first, " + std::to_string(list.size()) + " pools");
    if (!WriteLevel(list)) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
    gmAnimationManager::Startup(nullptr);
    ASSERT_TRUE(gmActorPoolManager::IsStarted());
    ExpectLevelWhole("started");
    for (int round = 0; round < 2; ++round) {
      gmAnimationManager::Suspend();
      EXPECT_TRUE(gmAnimationManager::GetLevelAnimationNodes().empty());
      gmAnimationManager::Resume();
      ExpectLevelWhole(round == 0 ? "resumed" : "resumed twice");
    }
    gmAnimationManager::Shutdown();
    EXPECT_FALSE(gmActorPoolManager::IsStarted());
    EXPECT_EQ(gmActorJetBike::GetStaticDataOfType(), nullptr) << "the bike's type goes with its pool";
  }
}

}  // namespace gmJetBikePoolTest
