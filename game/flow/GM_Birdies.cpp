#include "game/flow/GM_Birdies.h"

#include "game/flow/GM_LevelManager.h"
#include "game/flow/GM_SampleBirds.h"
#include "game/flow/GM_SceneTreeManager.h"
#include "graphics/scene/GX_SceneNode.h"

#include <memory>

namespace gmBirdiesImpl {
std::unique_ptr<gmSampleBirds> s_birds;
}

void gmBirdies_Startup(const char*) {
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  gxSceneNode* parent = tree != nullptr ? tree->GetPartition(gmSceneTreeManager::c_staticScene) : nullptr;
  if (parent == nullptr) return;
  gmBirdiesImpl::s_birds = std::make_unique<gmSampleBirds>(*parent, gmLevelManager::c_sceneOptimisations);
}

void gmBirdies_Shutdown() {
  gmBirdiesImpl::s_birds.reset();
}

int gmBirdies_GetBirdCount() {
  return gmBirdiesImpl::s_birds ? gmBirdiesImpl::s_birds->GetCount() : 0;
}
