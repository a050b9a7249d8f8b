// The animation extension of the recording device: records its calls in the device's log, as
// "CreateVertexTweenGeometry(vertexSet, faceSet, 0, 0)", "RenderVertexTweenGeometry(set, 0.25)" and
// "DeleteVertexTweenGeometry(set)", and makes tween geometry sets that remember the tween they were made for.
#pragma once
#include "graphics/device/GX_AnimationDeviceExtension.h"
#include "graphics/scene/GX_GeometrySet.h"

class tsRecordingDevice;

class tsTweenGeometrySet : public gxGeometrySet {
 public:
  tsTweenGeometrySet() { ++s_liveCount; }
  ~tsTweenGeometrySet() override { --s_liveCount; }
  void GetDescription(gxGeometryDescription& description) override;
  int GetVertexCount() const override { return tween.vertexCount; }

  gxMeshVertexTweenDeviceInfo tween = {};
  // Sets alive.
  static inline int s_liveCount = 0;
};

class tsRecordingExtension : public gxAnimationDeviceExtension {
 public:
  explicit tsRecordingExtension(tsRecordingDevice& device);
  ~tsRecordingExtension() override;
  // The recording device's extension maker: a new extension for "AnimationExtension", else null.
  static gxRenderDeviceExtension* Make(tsRecordingDevice& device, const char* id);

  // Envelope calls are recorded by name ("CreateEnvelopeGeometry(vertexSet, faceSet, bones)") and make
  // nothing.
  gxGeometrySet* CreateEnvelopeGeometry(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info,
                                        const gxMeshEnvelopePatchInfo& patchInfo, const int* localToGlobalBones,
                                        int boneCount) override;
  void DeleteEnvelopeGeometry(gxGeometrySet* geometrySet) override;
  void RenderEnvelopeGeometry(gxGeometrySet* geometrySet) override;
  void LoadMatrixArray(const mlMatrix3x4** matrices, int count) override;
  // A new set holding one reference, the device's.
  gxGeometrySet* CreateVertexTweenGeometry(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info,
                                           const gxMeshVertexTweenDeviceInfo& tween) override;
  // The device's DeleteGeometrySet.
  void DeleteVertexTweenGeometry(gxGeometrySet* geometrySet) override;
  void RenderVertexTweenGeometry(gxGeometrySet* geometrySet, float fraction) override;

  // Extensions alive.
  static int s_liveCount;

 private:
  tsRecordingDevice& m_device;
};
