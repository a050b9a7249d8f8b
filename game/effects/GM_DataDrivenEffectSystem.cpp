#include "game/effects/GM_DataDrivenEffectSystem.h"

#include "game/effects/GM_Component_Null.h"
#include "game/effects/GM_DataDrivenEffectArchive.h"
#include "game/effects/GM_DataDrivenEffectComponentType.h"
#include "game/effects/GM_EffectInstancePoolManager.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/effects/GM_ParameterBehaviorSystem.h"
#include "game/render/GM_SceneTreeManager.h"

#include <algorithm>
#include <cstring>

gmDataDrivenEffectSystem* gmDataDrivenEffectSystem::s_instance = nullptr;

gmDataDrivenEffectSystem::gmDataDrivenEffectSystem() { s_instance = this; }

gmDataDrivenEffectSystem::~gmDataDrivenEffectSystem() {
  if (s_instance == this) s_instance = nullptr;
  for (gmEffectSceneNode* node : m_ownedNodes) delete node;
}

void gmDataDrivenEffectSystem::StartupPhase1() {
  m_behaviorSystem = new gmParameterBehaviorSystem;
  // The component and behaviour types register here as their classes come.
  gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance();
  m_defaultNode = new gmEffectSceneNode(c_effectsNodeType);
  m_screenNode = new gmEffectSceneNode(c_effectsNodeType);
  m_screenNode->SetDisplayListIndex(24);
  if (trees != nullptr) {
    trees->AttachNode(m_defaultNode, c_effectsNodeType);
    trees->AttachNode(m_screenNode, c_effectsNodeType);
  } else {
    // Without a scene tree the system keeps its nodes, from every start-up, until it goes.
    m_ownedNodes.push_back(m_defaultNode);
    m_ownedNodes.push_back(m_screenNode);
  }
  m_nullComponent = new gmComponent_Null(nullptr);
  m_archive = new gmDataDrivenEffectArchive;
  m_poolManager = new gmEffectInstancePoolManager;
}

void gmDataDrivenEffectSystem::Update(float frameTime) {
  if (m_defaultNode != nullptr) m_defaultNode->UpdateEffects(frameTime);
  if (m_screenNode != nullptr) m_screenNode->UpdateEffects(frameTime);
}

void gmDataDrivenEffectSystem::Shutdown() {
  delete m_poolManager;
  m_poolManager = nullptr;
  delete m_archive;
  m_archive = nullptr;
  delete m_behaviorSystem;
  m_behaviorSystem = nullptr;
  for (gmDataDrivenEffectComponentType* type : m_componentTypes) delete type;
  m_componentTypes.clear();
  delete m_nullComponent;
  m_nullComponent = nullptr;
}

gmDataDrivenEffectComponentType* gmDataDrivenEffectSystem::GetComponentType(const qorString& name) const {
  for (gmDataDrivenEffectComponentType* type : m_componentTypes)
    if (std::strcmp(type->GetName(), name.c_str()) == 0) return type;
  return nullptr;
}

void gmDataDrivenEffectSystem::UnregisterEffect(gmDataDrivenEffect* effect) {
  auto it = std::find(m_effects.begin(), m_effects.end(), effect);
  if (it != m_effects.end()) m_effects.erase(it);
}
