// The libraries a level's animation set-up needs, over a fresh data root: the graphics and animation libraries,
// the dictionaries, the sample meta game (for the level's directory) and a model archive. Fixtures of the level's
// animation files derive from it and write the level's files into `root`.
#pragma once
#include "animation/AN_AnimationManager.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace ts {

class AnimationLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_library.emplace();
    anAnimationManager::Startup(500, 50, 50);
    dbDictionaryManager::Startup(true);
    ts::WriteSampleMetaGame(root);
    gmMetaGame::Startup();
    directory = gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName().c_str();
    archive = std::make_unique<gmModelArchive>();
  }
  void TearDown() override {
    gmAnimationManager::Shutdown();
    archive.reset();
    gmMetaGame::Shutdown();
    dbDictionaryManager::Shutdown();
    anAnimationManager::Shutdown();
    m_library.reset();
  }

  tsTempDataRoot root;
  // The episode's level directory, as the meta game names it.
  std::string directory;
  std::unique_ptr<gmModelArchive> archive;

 private:
  std::optional<ts::GraphicsLibrary> m_library;
};

}  // namespace ts
