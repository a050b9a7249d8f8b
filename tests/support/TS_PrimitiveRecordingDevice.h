// A recording device that also keeps every RenderPrimitive call whole: its type, a copy of its vertices, the
// stage-0 texture and pixel blend set before it, the model-to-camera transform and the device's fast
// triangle-strip switch at the time of the call; answers GetShaderGroup with a settable group. Header-only.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "tests/support/TS_RecordingDevice.h"

#include <vector>

struct tsRecordedPrimitive {
  gxRenderPrimitiveType type;
  std::vector<gxPrimitiveVertex> vertices;
  const gxTexture* texture;
  int pixelBlend;
  mlMatrix4x4 modelToCamera;
  bool fastStrips;
};

class tsPrimitiveRecordingDevice : public tsRecordingDevice {
 public:
  void RenderPrimitive(gxRenderPrimitiveType type, const gxPrimitiveVertex* v, int count) override {
    tsRecordingDevice::RenderPrimitive(type, v, count);
    primitives.push_back({type, std::vector<gxPrimitiveVertex>(v, v + count), m_texture, m_pixelBlend,
                          transforms[gxRenderTransformState_ModelToCamera],
                          g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip});
  }
  void SetTexture(int stage, const gxTexture* texture) override {
    tsRecordingDevice::SetTexture(stage, texture);
    if (stage == 0) m_texture = texture;
  }
  void SetRenderState(gxRenderState state, int value) override {
    tsRecordingDevice::SetRenderState(state, value);
    if (state == gxRenderState_PixelBlend) m_pixelBlend = value;
  }

  gxShaderGroup* GetShaderGroup() const override {
    tsRecordingDevice::GetShaderGroup();
    return shaderGroupAnswer;
  }

  std::vector<tsRecordedPrimitive> primitives;
  gxShaderGroup* shaderGroupAnswer = nullptr;

 private:
  const gxTexture* m_texture = nullptr;
  int m_pixelBlend = -1;
};
