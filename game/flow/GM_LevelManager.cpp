#include "game/flow/GM_LevelManager.h"

#include "animation/AN_AnimationManager.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/flow/GM_CallRecord.h"
#include "game/flow/GM_MorphonCreature.h"
#include "game/flow/GM_PlayerManager.h"
#include "game/flow/GM_SceneTreeManager.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneOptimiser.h"

namespace gmLevelManagerImpl {
// Player 0 starts on the ground between the camera and the boxes, two and a half times the walker's size so
// that the camera sees it whole from afar, facing -y with its torch hand towards the camera.
constexpr float kStartX = -2.0f;
constexpr float kStartY = 1.0f;
constexpr float kStartHeadingDegrees = -90.0f;
constexpr float kWalkerScale = 2.5f;
}  // namespace gmLevelManagerImpl

gmLevelManager::gmLevelManager() = default;

gmLevelManager::~gmLevelManager() {
  Shutdown();
}

void gmLevelManager::Startup(gxScene*) {
  m_level.reset(gxSceneManager::LoadSceneNode(c_sampleScene, gxSceneFileFormat_Binary));
  if (m_level == nullptr) {
    qorPlatformOutputDebugString("The level \"Scenes/Sample\" did not load: the level is empty\n");
    return;
  }
  gxSceneOptimiser::OptimiseTree(m_level.get(), c_sceneOptimisations);
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
    tree->AttachNode(m_level.get(), gmSceneTreeManager::c_staticScene);
}

void gmLevelManager::Startup_InitWeapons() {
  gmCallRecord::Note("gmLevelManager::Startup_InitWeapons");
}

void gmLevelManager::Startup_CreatureSystem() {
  using namespace gmLevelManagerImpl;
  gxSceneNode* parent = m_level.get();
  if (parent == nullptr && gmSceneTreeManager::GetInstance() != nullptr)
    parent = gmSceneTreeManager::GetInstance()->GetPartition(gmSceneTreeManager::c_staticScene);
  if (parent == nullptr) return;
  gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(
      0, *parent, c_sceneOptimisations, mlVector3D(kStartX, kStartY, 0.0f), kStartHeadingDegrees, kWalkerScale));
  // The level's creatures, with player 0 among them; their tuning comes from the creature dictionary.
  if (dbDictionaryManager::LoadDictionary(c_creatureDictionary) == nullptr) {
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
  if (gmCreatureSystem::IsStarted()) gmCreatureSystem::Shutdown();
  gmPlayerManager::Clear();
  m_level.reset();
}

void gmLevelManager::Suspend() {
  gmCallRecord::Note("gmLevelManager::Suspend");
}

void gmLevelManager::Resume() {
  gmCallRecord::Note("gmLevelManager::Resume");
}

void gmLevelManager::Update(float dt) {
  // The creature system updates player 0 with the level's other creatures.
  if (gmCreatureSystem::IsStarted())
    gmCreatureSystem::Update(dt);
  else
    gmPlayerManager::Update(dt);
  anAnimationManager::Update(dt);
}
