/*
 * Loads the walker's tree, has its embedded actor built and moves that actor into the given scene.
 * If the load fails or no actor is found, GetActor stays null, which callers must allow for.
 */
#include "game/flow/GM_SampleWalker.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneOptimiser.h"

#include <cmath>

gmSampleWalker::gmSampleWalker(gxSceneNode& scene, unsigned int optimisations, const mlVector3D& position,
                               float headingDegrees, float scale)
    : m_walker(gxSceneManager::LoadSceneNode("Anim/Walker", gxSceneFileFormat_Binary)) {
  if (m_walker == nullptr) {
    qorPlatformOutputDebugString("The walker \"Anim/Walker\" did not load: the sample view has no walker\n");
    return;
  }
  gxSceneOptimiser::OptimiseTree(m_walker.get(), optimisations);
  anAnimationManager::BuildEmbeddedActors();
  // Looks at direct children and takes the first actor. A failed cast stores null, so m_actor is
  // null if none matches.
  for (gxSceneNode* child = m_walker->GetFirstChild(); child; child = m_walker->GetNextChild(child)) {
    if ((m_actor = dynamic_cast<anAnimationActor*>(child)) != nullptr) break;
  }
  if (m_actor == nullptr) {
    qorPlatformOutputDebugString("The walker \"Anim/Walker\" holds no actor: the sample view has no walker\n");
    return;
  }
  const float half = 0.5f * headingDegrees * 3.14159265f / 180.0f;
  // The actor leaves the loaded tree here, which is why the destructor deletes it separately.
  m_actor->SetParent(&scene, gxSceneNode::kLastChild);
  m_actor->SetPosition(position);
  m_actor->SetOrientation(mlQuaternion(std::cos(half), 0.0f, 0.0f, std::sin(half)));
  m_actor->SetScale(scale);
}

gmSampleWalker::~gmSampleWalker() {
  // Harmless on null, and done before m_walker is released.
  delete m_actor;
}
