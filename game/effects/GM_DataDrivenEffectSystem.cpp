/*
 * Starts, advances and shuts down the data-driven effects. StartupPhase1 makes the behaviour
 * system, registers the component types, then makes two effect nodes, the null component, the
 * archive and the pool manager. Update passes the frame time to both nodes, and GetComponentType
 * turns a display name into its type. Shutdown frees what StartupPhase1 made except the nodes,
 * which hang in the scene tree or, without one, wait for the destructor.
 */
#include "game/effects/GM_DataDrivenEffectSystem.h"

#include "game/effects/GM_Component_AnimatedQuad.h"
#include "game/effects/GM_Component_CameraFacingAnimatedSquare.h"
#include "game/effects/GM_Component_CameraFacingSquare.h"
#include "game/effects/GM_Component_CylinderSprite.h"
#include "game/effects/GM_Component_Null.h"
#include "game/effects/GM_Component_Quad.h"
#include "game/effects/GM_Component_RotatedCameraFacingSquare.h"
#include "game/effects/GM_Component_RotatedCameraFacingSquareAlphaMin.h"
#include "game/effects/GM_Component_RotatedCylinderSprite.h"
#include "game/effects/GM_Component_RotatedQuad.h"
#include "game/effects/GM_Component_RotatedQuadWithEulerAngles.h"
#include "game/effects/GM_DataDrivenEffectArchive.h"
#include "game/effects/GM_DataDrivenEffectComponentType.h"
#include "game/effects/GM_EffectInstancePoolManager.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/effects/GM_ParameterBehaviorSystem.h"
#include "game/render/GM_SceneTreeManager.h"

#include <algorithm>
#include <cstring>

gmDataDrivenEffectSystem* gmDataDrivenEffectSystem::s_instance = nullptr;

namespace {

// The component types by the display names effect files give them, in registration order.
void RegisterComponentTypes(gmDataDrivenEffectSystem& system) {
  // These strings are lookup keys: GetComponentType compares them exactly, so changing one cuts
  // off the effect files that use it.
  system.RegisterComponentType(new gmComponentType<gmComponent_Quad>("Quad"));
  system.RegisterComponentType(new gmComponentType<gmComponent_RotatedQuad>("RotatedQuad"));
  system.RegisterComponentType(
      new gmComponentType<gmComponent_RotatedQuadWithEulerAngles>("RotatedQuad With Euler Angles"));
  system.RegisterComponentType(new gmComponentType<gmComponent_AnimatedQuad>("Animated Quad"));
  system.RegisterComponentType(new gmComponentType<gmComponent_CameraFacingSquare>("Square Sprite"));
  system.RegisterComponentType(new gmComponentType<gmComponent_CameraFacingAnimatedSquare>("Animated Square Sprite"));
  system.RegisterComponentType(new gmComponentType<gmComponent_RotatedCameraFacingSquare>("Rotated Square Sprite"));
  system.RegisterComponentType(
      new gmComponentType<gmComponent_RotatedCameraFacingSquareAlphaMin>("Rotated Square With Alpha Min"));
  system.RegisterComponentType(new gmComponentType<gmComponent_CylinderSprite>("Cylinder Sprite"));
  system.RegisterComponentType(new gmComponentType<gmComponent_RotatedCylinderSprite>("Rotated Cylinder Sprite"));
}

}  // namespace

gmDataDrivenEffectSystem::gmDataDrivenEffectSystem() { s_instance = this; }

gmDataDrivenEffectSystem::~gmDataDrivenEffectSystem() {
  // A system made later has already taken the instance over, and must keep it.
  if (s_instance == this) s_instance = nullptr;
  for (gmEffectSceneNode* node : m_ownedNodes) delete node;
}

void gmDataDrivenEffectSystem::StartupPhase1() {
  m_behaviorSystem = new gmParameterBehaviorSystem;
  RegisterComponentTypes(*this);
  // The component and behaviour types register here as their classes come.
  gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance();
  m_defaultNode = new gmEffectSceneNode(c_effectsNodeType);
  m_screenNode = new gmEffectSceneNode(c_effectsNodeType);
  // Both nodes have the same type; the display list index is what sets the screen node apart.
  m_screenNode->SetDisplayListIndex(24);
  if (trees != nullptr) {
    trees->AttachNode(m_defaultNode, c_effectsNodeType);
    trees->AttachNode(m_screenNode, c_effectsNodeType);
  } else {
    // Without a scene tree the system keeps its nodes, from every start-up, until it goes.
    m_ownedNodes.push_back(m_defaultNode);
    m_ownedNodes.push_back(m_screenNode);
  }
  // No type is registered above for the null component; the system makes this one directly and
  // deletes it in Shutdown.
  m_nullComponent = new gmComponent_Null(nullptr);
  m_archive = new gmDataDrivenEffectArchive;
  // Its constructor makes it the target of the static pool calls; with no manager, SetPool deletes
  // the pool it is given.
  m_poolManager = new gmEffectInstancePoolManager;
}

void gmDataDrivenEffectSystem::Update(float frameTime) {
  // The null checks cover a frame that comes before the nodes are made.
  if (m_defaultNode != nullptr) m_defaultNode->UpdateEffects(frameTime);
  if (m_screenNode != nullptr) m_screenNode->UpdateEffects(frameTime);
}

void gmDataDrivenEffectSystem::Shutdown() {
  // The pools go before the archive because each keeps a pointer to an effect record and deletes
  // instances that run it. Pointers are nulled and the type list cleared, so a second call finds
  // nothing to delete.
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
  // The first type with the exact name wins and case counts: "square sprite" does not match
  // "Square Sprite". An unknown name gives null, which the caller must handle.
  for (gmDataDrivenEffectComponentType* type : m_componentTypes)
    if (std::strcmp(type->GetName(), name.c_str()) == 0) return type;
  return nullptr;
}

void gmDataDrivenEffectSystem::UnregisterEffect(gmDataDrivenEffect* effect) {
  // Only the list entry goes; the effect itself is not deleted, and one that is not listed is
  // ignored.
  auto it = std::find(m_effects.begin(), m_effects.end(), effect);
  if (it != m_effects.end()) m_effects.erase(it);
}
