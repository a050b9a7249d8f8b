// The console device's animation extension: skinned geometry compiled with its envelope records beside its
// packets and drawn through the envelope shader block, and vertex-tweened geometry compiled with the tween's
// key shapes and drawn through the tween shader block. Holds no data; the device makes one per
// request of "AnimationExtension".
#pragma once
#include "graphics/device/GX_AnimationDeviceExtension.h"

class gxAnimationDeviceExtension_PlayStation2 : public gxAnimationDeviceExtension {
 public:
  gxGeometrySet* CreateEnvelopeGeometry(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info,
                                        const gxMeshEnvelopePatchInfo& patchInfo, const int* localToGlobalBones,
                                        int boneCount) override;
  void DeleteEnvelopeGeometry(gxGeometrySet* geometrySet) override;
  void RenderEnvelopeGeometry(gxGeometrySet* geometrySet) override;
  void LoadMatrixArray(const mlMatrix3x4** matrices, int count) override;
  gxGeometrySet* CreateVertexTweenGeometry(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info,
                                           const gxMeshVertexTweenDeviceInfo& tween) override;
  void DeleteVertexTweenGeometry(gxGeometrySet* geometrySet) override;
  void RenderVertexTweenGeometry(gxGeometrySet* geometrySet, float fraction) override;
};
