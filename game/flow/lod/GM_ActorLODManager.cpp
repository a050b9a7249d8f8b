/*
 * Publishes one manager through s_instance and gives it the LOD description database and a
 * switcher with its vertex budget. The constructor starts the database first, sets the switcher
 * up, then hangs it in the scene tree when there is one. Actors pass through the manager to the
 * switcher after a type check; the destructor clears s_instance before it takes the rest down.
 */
#include "game/flow/lod/GM_ActorLODManager.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/flow/lod/GM_ActorGroupLODSwitcher.h"
#include "game/flow/lod/GM_PrototypeLODDescriptionGroupDatabase.h"
#include "game/render/scenes/GM_SceneTreeManager.h"

#include <cstdio>

gmActorLODManager* gmActorLODManager::s_instance = nullptr;

namespace {

void CheckType(gmActorLODType type, const char* operation) {
  if (type == gmActorLODType_Creature) return;
  char text[128];
  std::snprintf(text, sizeof text, "gmActorLODManager::%s: LOD type %d, the manager has type 0 only\n", operation,
                static_cast<int>(type));
  qorPlatformOutputDebugString(text);
  qorFatalErrorMinimal();
}

}  // namespace

gmActorLODManager::gmActorLODManager() {
  s_instance = this;
  gmPrototypeLODDescriptionGroupDatabase::Startup();
  m_database = gmPrototypeLODDescriptionGroupDatabase::GetInstance();
  m_switcher = new gmActorGroupLODSwitcher;
  m_switcher->SetBudget(gmPrototypeLODDescription(0, c_stripVertexBudget, -1.0f));
  // The switcher's own defaults hold this bit and the lowering bit, so raising stays off unless
  // set elsewhere.
  m_switcher->SetMode(gmActorGroupLODSwitcherMode_Manage, true);
  m_switcher->SetName(c_switcherName);
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance()) tree->AttachNode(m_switcher, c_managedNodeType);
}

gmActorLODManager::~gmActorLODManager() {
  s_instance = nullptr;
  gmPrototypeLODDescriptionGroupDatabase::Shutdown();
  m_database = nullptr;
  delete m_switcher;
}

void gmActorLODManager::AttachActor(gmLODAnimationActor* actor, gmActorLODType type) {
  CheckType(type, "AttachActor");
  m_switcher->AttachActor(actor);
}

void gmActorLODManager::RemoveActor(gmLODAnimationActor* actor, gmActorLODType type) {
  CheckType(type, "RemoveActor");
  m_switcher->RemoveActor(actor);
}
