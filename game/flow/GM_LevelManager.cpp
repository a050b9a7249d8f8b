/*
 * Builds the level's scene nodes, fills them with geometry from the model archive, creates the
 * player and the creatures, and steps them each frame. Geometry comes either at once in LoadLevel
 * or later through Update, and both ways end in InitialiseLevelModel. Startup belongs before
 * Startup_CreatureSystem, because the player's creature is hung below the level model that Startup
 * makes. Shutdown takes things down in the opposite order, and the destructor calls it as well.
 */
#include "game/flow/GM_LevelManager.h"

#include "animation/AN_AnimationManager.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/flow/GM_CallRecord.h"
#include "game/flow/GM_CollisionSceneManager.h"
#include "game/flow/GM_LevelModel.h"
#include "game/flow/GM_MetaGame.h"
#include "game/flow/GM_MetaGameEpisodeData.h"
#include "game/flow/GM_ModelArchive.h"
#include "game/flow/GM_MorphonCreature.h"
#include "game/flow/GM_PlayerManager.h"
#include "game/flow/GM_SceneTreeManager.h"
#include "game/flow/UT_DirectoryContext.h"
#include "graphics/scene/GX_Scene.h"

namespace gmLevelManagerImpl {
// Player 0 starts on the ground between the camera and the boxes, two and a half times the walker's size so
// that the camera sees it whole from afar, facing -y with its torch hand towards the camera.
constexpr float kStartX = -2.0f;
constexpr float kStartY = 1.0f;
constexpr float kStartHeadingDegrees = -90.0f;
constexpr float kWalkerScale = 2.5f;
constexpr int kEpisodeWithoutMeshContainer = 7;
constexpr const char* kBackgroundScene = "Background (static) Scene";
constexpr int kLevelDisplayList = 30;
}  // namespace gmLevelManagerImpl

gmLevelManager::gmLevelManager() = default;

gmLevelManager::~gmLevelManager() {
  Shutdown();
}

void gmLevelManager::Startup(gxScene*) {
  // The level's static collision scene, from the episode's "Collision/" folder.
  if (gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance()) {
    qorString folder = gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName();
    folder.append(c_collisionDirectory);
    // A named local, so that it lives until the collision scene has been loaded; a temporary would
    // be destroyed before the next statement.
    const utDirectoryContext directory(utDirectoryContext::Context_Episode, folder);
    collision->LoadCollisionScene();
  }
  using namespace gmLevelManagerImpl;
  m_background = std::make_unique<gxSceneNode>();
  m_background->SetName(kBackgroundScene);
  // The tree receives a plain pointer; the node stays owned by m_background.
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
    tree->AttachNode(m_background.get(), gmSceneTreeManager::c_staticScene);
  // This class never deletes the level model itself: Shutdown frees the background node and then
  // just forgets the pointer, relying on the parent to take its child along.
  m_levelModel = new gmLevelModel;
  m_levelModel->SetParent(m_background.get(), gxSceneNode::kLastChild);
  // Comes last because InitialiseLevelModel ignores a scene while there is no level model to
  // receive it.
  LoadLevel(true);
}

void gmLevelManager::LoadLevel(bool immediate) {
  using namespace gmLevelManagerImpl;
  const bool episode7 = gmMetaGame::GetEpisodeData()->GetEpisode() == kEpisodeWithoutMeshContainer;
  // A static flag shared by all level models, so it is raised before the archive is asked and
  // lowered again when an immediate load brings nothing. Episode 7 leaves it alone and loads under
  // its own geometry name.
  if (!episode7) gmLevelModel::m_joinGraphAndMesh = true;
  gmModelDescription description(episode7 ? c_geometryNameEpisode7 : c_geometryName,
                                 qorString(gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName()) + "Geometry/",
                                 immediate ? c_flagsImmediate : c_flagsStreamed, gmManagedNodeType_StaticScene,
                                 gmModelDescription::c_fileTypeBinary, -1, kLevelDisplayList);
  // Has to be set before Load, which is handed the description.
  description.fixUp = &gmLevelModel::FixUpLevelModel;
  gmModelArchive* archive = gmModelArchive::GetInstance();
  gxSceneNode* scene = archive != nullptr ? archive->Load(description) : nullptr;
  // A null scene is a failure only for the immediate form, and a missing archive ends here too.
  // For the streamed form null is expected: InitialiseLevelModel ignores it and Update asks the
  // archive again each frame.
  if (scene == nullptr && immediate) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("Could not load main static scene geometry: %s%s: the level is empty\n",
                                       description.directory.c_str(), description.name.c_str()));
    gmLevelModel::m_joinGraphAndMesh = false;
    return;
  }
  InitialiseLevelModel(scene);
}

void gmLevelManager::InitialiseLevelModel(gxSceneNode* scene) {
  if (scene == nullptr || m_levelModel == nullptr) return;
  // The order matters: the level model takes over the scene while the archive still holds it, then
  // the archive lets go. The scene pointer must not be used after that release, so the last step
  // works on the level model alone.
  m_levelModel->ProcessScene(scene);
  if (gmModelArchive* archive = gmModelArchive::GetInstance()) archive->ReleaseAndRemoveFromCache(*scene);
  m_levelModel->PostProcessScene();
}

void gmLevelManager::Startup_InitWeapons() {
  gmCallRecord::Note("gmLevelManager::Startup_InitWeapons");
}

void gmLevelManager::Startup_CreatureSystem() {
  using namespace gmLevelManagerImpl;
  // The creature's parent is the level model or, without one, the static partition of the scene
  // tree. With neither there is no player, and the creature system is not started.
  gxSceneNode* parent = m_levelModel;
  if (parent == nullptr && gmSceneTreeManager::GetInstance() != nullptr)
    parent = gmSceneTreeManager::GetInstance()->GetPartition(gmSceneTreeManager::c_staticScene);
  if (parent == nullptr) return;
  gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(
      0, *parent, c_sceneOptimisations, mlVector3D(kStartX, kStartY, 0.0f), kStartHeadingDegrees, kWalkerScale));
  // The level's creatures, with player 0 among them; their tuning comes from the creature dictionary.
  if (dbDictionaryManager::LoadDictionary(c_creatureDictionary) == nullptr) {
    // Player 0 has already been set and stays: as the creature system is not started, Update steps
    // it through gmPlayerManager instead.
    qorPlatformOutputDebugString("The creature dictionary did not load: the level has no creatures\n");
    return;
  }
  gmCreatureSystem::Startup();
}

void gmLevelManager::Startup_CutSceneSystem() {
  gmCallRecord::Note("gmLevelManager::Startup_CutSceneSystem");
}

void gmLevelManager::CompileIncidentalStateBlocks() {
  gmCallRecord::Note("gmLevelManager::CompileIncidentalStateBlocks");
}

void gmLevelManager::Shutdown() {
  // The creature system goes first, then the player, and the scene nodes last, since the player's
  // creature was built on a parent in that scene.
  if (gmCreatureSystem::IsStarted()) gmCreatureSystem::Shutdown();
  gmPlayerManager::Clear();
  m_background.reset();
  // The model went with the background; clearing the pointer makes Suspend, Resume and
  // InitialiseLevelModel pass it over.
  m_levelModel = nullptr;
}

void gmLevelManager::Suspend() {
  gmCallRecord::Note("gmLevelManager::Suspend");
  if (m_levelModel != nullptr) m_levelModel->Suspend();
}

void gmLevelManager::Resume() {
  gmCallRecord::Note("gmLevelManager::Resume");
  if (m_levelModel != nullptr) m_levelModel->Resume();
}

void gmLevelManager::Update(float dt) {
  if (gmModelArchive* archive = gmModelArchive::GetInstance()) {
    // The archive is stepped before it is asked for a scene, so geometry that arrives in this
    // frame is in the level before the creatures move.
    archive->Update(dt);
    InitialiseLevelModel(archive->GetStreamedScene());
  }
  // The creature system updates player 0 with the level's other creatures.
  if (gmCreatureSystem::IsStarted())
    gmCreatureSystem::Update(dt);
  else
    gmPlayerManager::Update(dt);
}
