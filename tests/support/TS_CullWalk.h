// One cull walk set up for a test: a camera looking along +z from the origin (camera space is the tree's
// space), 90 degrees over 640 x 448 (the recording device is set to that mode first), clip 1..10000, display
// lists 0 and 1 with room for 16 nodes each, and the identity at the bottom of the matrix stack. Header-only.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_DisplayListPerNode.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "tests/support/TS_RecordingDevice.h"

#include <memory>
#include <vector>

namespace ts {

class CullWalk {
 public:
  explicit CullWalk(tsRecordingDevice& device) {
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    device.displayModeInfo.pixelAspectRatio = 1.0f;
    walk = std::make_unique<gxSceneTraversalInfo>(lists, 2, viewport, 0u, 0u, camera);
    *walk->PushMatrix() = mlMatrix3x4Identity;
    gxSceneTraversalInfo::SetTraversalInfo(walk.get());
    gxCullTraversalInternal::g_allInView = false;
  }
  ~CullWalk() {
    walk.reset();
    gxCullTraversalInternal::g_allInView = false;
  }
  CullWalk(const CullWalk&) = delete;
  CullWalk& operator=(const CullWalk&) = delete;

  // The nodes queued in list 0 or 1, in order.
  std::vector<const gxSceneNode*> Queued(int list = 0) const {
    std::vector<const gxSceneNode*> nodes;
    const gxDisplayListPerNode& l = list == 0 ? list0 : list1;
    for (int i = 0; i < l.GetNodeCount(); ++i) nodes.push_back(l.GetEntry(i).node);
    return nodes;
  }

  gxCamera camera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxDisplayListPerNode list0{16};
  gxDisplayListPerNode list1{16};
  gxDisplayList* lists[2] = {&list0, &list1};
  std::unique_ptr<gxSceneTraversalInfo> walk;
};

}  // namespace ts
