/*
 * Names the proxy after its scene node, or "" without one.
 */
#include "game/effects/datadriven/GM_DDE_MeshProxy_SingleMesh.h"

#include "graphics/scene/GX_SceneNode.h"

const char* gmDDE_MeshProxy_SingleMesh::GetName() const {
  return m_node != nullptr ? m_node->GetName() : "";
}
