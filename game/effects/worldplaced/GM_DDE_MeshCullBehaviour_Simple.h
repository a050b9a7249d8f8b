// The cull behaviour of a mesh that effects drive: when the mesh is drawn, the camera-space translation of
// this draw goes into the record of the placement being culled, so that the draw can find its record.
#pragma once
#include "graphics/scene/GX_SceneNodeCullBehaviour.h"

struct gmDDE_MeshData;

class gmDDE_MeshCullBehaviour_Simple : public gxSceneNodeCullBehaviour {
 public:
  ~gmDDE_MeshCullBehaviour_Simple() override = default;

  // The result stands (0); a visible cull with a current record stores the walk's model-to-camera
  // translation in it.
  CullResult PostCull(CullResult result) override;

  gmDDE_MeshData* current = nullptr;
};
