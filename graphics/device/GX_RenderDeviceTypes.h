// The value types and enumerations that pass through the render device's interface.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

#include <cstdint>

enum gxRenderState : int {
  gxRenderState_TextureBlend = 4,
  gxRenderState_TextureClamp = 6,
  gxRenderState_PixelBlend = 8,
  gxRenderState_AmbientColor = 9,
  gxRenderState_BackgroundColor = 14,
  gxRenderState_FrameBufferWriteMask = 15,
  gxRenderState_TextureStage = 16,
};
enum gxRenderOption : int {};
enum gxRenderValue : int {};
enum gxRenderTransformState : int {
  gxRenderTransformState_Identity = 0,
  gxRenderTransformState_WorldToCamera = 1,
  gxRenderTransformState_CameraToProjection = 2,
  gxRenderTransformState_ModelToCamera = 5,
  gxRenderTransformState_Camera1ToCamera2 = 11,
};
enum gxRenderPrimitiveType : int {};
enum gxTextureFormat : int {};
enum gxFrameBufferFormat : int {};
enum gxDepthBufferFormat : int {};
// No operation of either device gives these a meaning.
enum gxDeviceCapability : int {};
enum gxRenderDeviceEvent : int {};

enum gxRenderSurfaceType : int {
  gxRenderSurfaceType_Texture = 0,
  gxRenderSurfaceType_FrameBuffer = 1,
  gxRenderSurfaceType_DepthBuffer = 2,
};

using gxRenderDeviceEventCallback = void (*)(void*);

struct gxDisplayModeInfo {
  int width;
  int height;
  int depthBits;
  bool interlaced;
  bool valid;
  bool frameMode;
  // Multiplies a viewport's height-to-width ratio to give the projection aspect.
  float pixelAspectRatio;
  float refreshRate;
};

// 0 in a frame index means none.
inline constexpr int gxFrameIndexNull = 0;

struct gxFramePipelineStatus {
  bool idle;
  int frameIndex[6];
  int displayRefreshCount;
  // 0 even field, 1 odd field, 2 before the first display refresh.
  int fieldType;
};

struct gxTextureMemoryStatus {
  std::uint32_t words[10];
};

struct gxPlaneEquation {
  float a;
  float b;
  float c;
  float d;
};

struct gxScreenVertex {
  float x;
  float y;
  std::uint32_t colour;
  float u;
  float v;
};

struct gxPrimitiveVertex {
  float x;
  float y;
  float z;
  std::uint32_t colour;
  float u;
  float v;
};

struct gxDeviceViewport {
  int x;
  int y;
  int width;
  int height;
  std::uint32_t background;
  std::uint32_t passThrough;
  float minDepth;
  float maxDepth;
};

struct gxDeviceLight {
  // 2: directional.
  int type;
  mlVector3D direction;
  gxColor colour;
};
