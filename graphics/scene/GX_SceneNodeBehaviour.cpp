/*
 * Base behaviour defaults: cloning yields null, and attaching simply records the owner.
 */
#include "graphics/scene/GX_SceneNodeBehaviour.h"

gxSceneNodeBehaviour::~gxSceneNodeBehaviour() = default;

gxSceneNodeBehaviour* gxSceneNodeBehaviour::Clone() const {
  return nullptr;
}

void gxSceneNodeBehaviour::Attach(gxSceneNode* owner) {
  m_owner = owner;
}
