// The console device's animation extension: vertex-tweened geometry compiled with the tween's key shapes
// beside its packets and drawn through the tween shader block. Holds no data; the device makes one per
// request of "AnimationExtension".
#pragma once
#include "graphics/device/GX_AnimationDeviceExtension.h"

class gxAnimationDeviceExtension_PlayStation2 : public gxAnimationDeviceExtension {
 public:
  gxGeometrySet* CreateVertexTweenGeometry(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info,
                                           const gxMeshVertexTweenDeviceInfo& tween) override;
  void DeleteVertexTweenGeometry(gxGeometrySet* geometrySet) override;
  void RenderVertexTweenGeometry(gxGeometrySet* geometrySet, float fraction) override;
};
