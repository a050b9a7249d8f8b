// The static-scene list for nodes whose model space is world space: the camera matrix is kept once, in the
// frame's first record, and each node sets only its clip status; its marks are tested in world space.
#pragma once
#include "game/render/displaylists/GM_DisplayList_StaticScene.h"

class gmDisplayList_StaticSceneWorldSpace : public gmDisplayList_StaticScene {
 public:
  gmDisplayList_StaticSceneWorldSpace();

  void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) override;
  // The shadows with the first record's transform set once: every node's model space is world space.
  void RenderShadows() override;

 protected:
  // The first record's transform once; then each record only its clip status.
  void BeginRecords() override;
  void PlaceRecord(gxRenderDeviceBase& device, const StaticSceneData& record) override;

 private:
  // The transform of the first record with every clip bit, when there is one.
  bool SetFirstTransform();
};
