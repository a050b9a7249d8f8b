// The player robots of the sample disc (data/Anim/Valcor.figure, Brisko.figure, Medrix.figure, the rules
// MorphonIK.figure and the sidekicks Tinderlet.figure, Zapkin.figure, Gantrix.figure) in the animation
// library, as the game loads them, with a model archive to make their actors; their meshes are plain nodes,
// so no render device is needed. The caller starts the animation manager first and lets these go before
// shutting it down. Header-only.
#pragma once
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/player/GM_PlayerManager.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_TempDataRoot.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ts {

class RobotFigures {
 public:
  // False without the source folder (or when a figure does not load).
  bool Load(const std::vector<std::string>& names = {"Valcor", "Brisko", "Medrix", "MorphonIK", "Tinderlet", "Zapkin",
                                                     "Gantrix"}) {
    StartGraphics();
    m_root.emplace();
    for (const std::string& name : names) {
      const SampleFigure figure(name);
      if (!figure.Found() || !figure.error.empty()) return false;
      m_root->Write("Anim/" + name + ".gbin", figure.WriteWithoutMeshes(true));
      gxSceneNode* node = gxSceneManager::LoadSceneNode(("Anim/" + name).c_str(), gxSceneFileFormat_Binary);
      if (node == nullptr) return false;
      m_nodes.emplace_back(node);
    }
    MakeArchive();
    return true;
  }
  // One figure with its nodes changed by `edit` first (a node taken out, one renamed).
  template <typename Edit>
  bool LoadEdited(const std::string& name, Edit edit) {
    StartGraphics();
    if (!m_root) m_root.emplace();
    SampleFigure figure(name);
    if (!figure.Found() || !figure.error.empty()) return false;
    edit(figure.nodes);
    m_root->Write("Anim/" + name + ".gbin", figure.WriteWithoutMeshes(true));
    gxSceneNode* node = gxSceneManager::LoadSceneNode(("Anim/" + name).c_str(), gxSceneFileFormat_Binary);
    if (node == nullptr) return false;
    m_nodes.emplace_back(node);
    MakeArchive();
    return true;
  }
  ~RobotFigures() { Release(); }
  // The data root the figures were written to (null before Load); tests add the files the robots read.
  const tsTempDataRoot* Root() const { return m_root ? &*m_root : nullptr; }
  void Release() {
    m_nodes.clear();
    m_archive.reset();
    m_root.reset();
    m_graphics.reset();
  }

 private:
  // A model archive to make the actors, unless one exists.
  void MakeArchive() {
    if (gmModelArchive::GetInstance() == nullptr && m_archive == nullptr) m_archive = std::make_unique<gmModelArchive>();
  }
  // The node factory, unless the test runs the graphics library already.
  void StartGraphics() {
    if (!m_graphics && !gxSystem::IsRunning()) m_graphics.emplace();
  }

  std::optional<GraphicsLibrary> m_graphics;
  std::optional<tsTempDataRoot> m_root;
  std::vector<std::unique_ptr<gxSceneNode>> m_nodes;
  std::unique_ptr<gmModelArchive> m_archive;
};

// The robots' pools over a ragdoll manager (which lends each robot its "ragdoll" controller), on episode 0:
// the player's robot is then made as a level makes it. Everything is let go again, the player too.
class RobotPools {
 public:
  explicit RobotPools(gmRagDollManager& ragdolls) {
    ragdolls.Startup();
    gmMetaGame::GetEpisodeData()->SetEpisode(0);
    gmMetaGame::GetEpisodeData()->GetHeliantData()->SetHeliant(0);
    gmAnimLevelData::Startup();
    gmActorPoolManager::Startup();
  }
  ~RobotPools() {
    gmPlayerManager::Clear();
    gmActorPoolManager::Shutdown();
    gmAnimLevelData::Shutdown();
    gmMetaGame::GetEpisodeData()->GetHeliantData()->ClearData();
  }
  RobotPools(const RobotPools&) = delete;
  RobotPools& operator=(const RobotPools&) = delete;
};

}  // namespace ts
