/*
 * Takes a mesh's record and later undoes what the component did to it. LookUp stores the record
 * and, for the moving kinds, the node's pose; Release uses both, so it has to run before the next
 * LookUp.
 */
#include "game/effects/components/GM_Component_MeshInstance.h"

#include "foundation/maths/ML_Transform.h"
#include "game/effects/datadriven/GM_DDE_MeshData.h"
#include "game/effects/datadriven/GM_DDE_MeshDataSource.h"
#include "game/effects/datadriven/GM_DDE_MeshProxy.h"
#include "graphics/scene/GX_SceneNode.h"

// The record, and its node for the moving kinds, must still exist here, since Release writes to
// them.
gmComponent_MeshInstance::~gmComponent_MeshInstance() { Release(); }

void gmComponent_MeshInstance::Release() {
  if (m_record == nullptr) return;
  switch (m_kind) {
    case Kind_TextureOffset: m_record->textureOffsetEnabled = false; break;
    case Kind_Colour: m_record->colourTransformEnabled = false; break;
    // Facing the camera also set transformEnabled, so that flag and the node's pose are undone
    // too.
    case Kind_CameraFacing: m_record->faceCamera = false; [[fallthrough]];
    case Kind_Transform:
      m_record->transformEnabled = false;
      if (m_record->node != nullptr) {
        m_record->node->SetPosition(m_savedPosition);
        m_record->node->SetOrientation(m_savedOrientation);
      }
      break;
  }
}

void gmComponent_MeshInstance::LookUp(void* proxy) {
  m_record = proxy != nullptr && m_source != nullptr ? m_source->GetMeshData(static_cast<gmDDE_MeshProxy*>(proxy))
                                                     : nullptr;
  if (m_record == nullptr || !Moves()) return;
  // Without a node or a transform the saved pose is the origin with no rotation.
  const mlTransform* transform = m_record->node != nullptr ? m_record->node->GetLocalToParentTransform() : nullptr;
  m_savedPosition = transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
  m_savedOrientation = transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}
