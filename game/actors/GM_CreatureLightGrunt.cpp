#include "game/actors/GM_CreatureLightGrunt.h"

#include "game/actors/GM_ActorBase.h"
#include "game/flow/GM_ManagedNodeType.h"
#include "game/flow/GM_SceneTreeManager.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneOptimiser.h"

namespace gmCreatureLightGruntImpl {
// How the level's own figures are prepared.
constexpr unsigned int kFigureOptimisations = 0x20 | 0x2000 | 0x2 | 0x1;
}  // namespace gmCreatureLightGruntImpl

gmCreatureLightGrunt::gmCreatureLightGrunt(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorLightGrunt") {}

gmCreatureLightGrunt::~gmCreatureLightGrunt() {
  HideFigure();
}

void gmCreatureLightGrunt::SetActor(gmActorBase* actor) {
  gmCreatureAI::SetActor(actor);
  if (actor != nullptr && !actor->IsSuspendedActor())
    ShowFigure();
  else
    HideFigure();
}

void gmCreatureLightGrunt::ShowFigure() {
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  gxSceneNode* partition = tree != nullptr ? tree->GetPartition(gmManagedNodeType_Creature) : nullptr;
  if (partition == nullptr) return;
  if (m_figure == nullptr) {
    m_figure = gxSceneManager::LoadSceneNode(c_figureName, gxSceneFileFormat_Binary);
    if (m_figure == nullptr) return;
    gxSceneOptimiser::OptimiseTree(m_figure, gmCreatureLightGruntImpl::kFigureOptimisations);
    m_figure->SetParent(partition, gxSceneNode::kLastChild);
  }
  m_figure->SetPosition(GetActor()->GetPosition());
  m_figure->SetOrientation(GetActor()->GetOrientation());
}

void gmCreatureLightGrunt::HideFigure() {
  delete m_figure;
  m_figure = nullptr;
}
