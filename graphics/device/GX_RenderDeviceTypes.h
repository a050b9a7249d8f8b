// The value types and enumerations that pass through the render device's interface.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

#include <cstdint>

// The device's 31 integer render states; most exist once per texture stage (see the device's state table).
enum gxRenderState : int {
  gxRenderState_ClipStatus = 0,
  gxRenderState_CullMode = 1,
  gxRenderState_FogColor = 2,
  gxRenderState_VertexBlendMode = 3,
  gxRenderState_TextureBlend = 4,
  gxRenderState_TextureFlip = 5,
  gxRenderState_TextureClamp = 6,
  gxRenderState_TextureFilter = 7,
  gxRenderState_PixelBlend = 8,
  gxRenderState_AmbientColor = 9,
  gxRenderState_SpecularMode = 10,
  gxRenderState_SpecularConstant = 11,
  gxRenderState_PrimitiveStateBlock = 12,
  gxRenderState_PrimitiveShaderBlock = 13,
  gxRenderState_BackgroundColor = 14,
  gxRenderState_FrameBufferWriteMask = 15,
  gxRenderState_TextureStage = 16,
  gxRenderState_PixelBlend_StraightAlphaMin = 17,
  gxRenderState_PixelBlend_AddMin = 18,
  gxRenderState_PixelBlend_MultiplyAlpha2XMin = 19,
  gxRenderState_PixelBlend_AddSmoothAlpha2XMin = 20,
  gxRenderState_PixelBlend_AlphaMultiplyDestinationMin = 21,
  gxRenderState_PixelBlend_OtherMin = 22,
  gxRenderState_DitherMatrixType = 23,
  gxRenderState_StateBlockMode = 24,
  gxRenderState_FrontBufferFormat = 25,
  gxRenderState_BackBufferFormat = 26,
  gxRenderState_DepthBufferFormat = 27,
  gxRenderState_AntialiasSampleType = 28,
  gxRenderState_AntialiasFilterType = 29,
  gxRenderState_AntialiasJitterType = 30,
  gxRenderState_Count = 31,
};
// 16 boolean render options; those not named are only stored.
enum gxRenderOption : int {
  gxRenderOption_FogEnable = 3,
  gxRenderOption_DepthTestEnable = 6,
  gxRenderOption_DepthWriteEnable = 7,
  gxRenderOption_AlphaFadeEnable = 13,
  gxRenderOption_ScreenSpaceTransformEnable = 14,
  gxRenderOption_VertexColour32Bit = 15,
  gxRenderOption_Count = 16,
};
// 22 float render values; those not named are only stored.
enum gxRenderValue : int {
  gxRenderValue_FogStart = 1,
  gxRenderValue_FogEnd = 2,
  gxRenderValue_FogNearOpacity = 3,
  gxRenderValue_FogFarOpacity = 4,
  gxRenderValue_AmbientScale = 5,
  gxRenderValue_LightScale = 6,
  gxRenderValue_AlphaFadeStart = 11,
  gxRenderValue_AlphaFadeEnd = 12,
  gxRenderValue_ScreenSpaceScaleX = 13,
  gxRenderValue_ScreenSpaceScaleY = 14,
  gxRenderValue_ScreenSpaceOffsetX = 15,
  gxRenderValue_ScreenSpaceOffsetY = 16,
  gxRenderValue_AntialiasSampleRatioX = 17,
  gxRenderValue_AntialiasSampleRatioY = 18,
  gxRenderValue_MotionBlurWeight = 19,
  gxRenderValue_Count = 22,
};
// The 16 pixel-blend modes: how a drawn colour meets the frame buffer (GS ALPHA) and which alpha passes.
enum gxPixelBlendMode : int {
  gxPixelBlend_Opaque = 0,
  gxPixelBlend_AlphaPremultiplied = 1,
  gxPixelBlend_Alpha = 2,
  gxPixelBlend_Multiply = 3,
  gxPixelBlend_Add = 4,
  gxPixelBlend_AddSmooth = 5,
  gxPixelBlend_AlphaThreshold = 6,
  gxPixelBlend_Multiply2X = 7,
  gxPixelBlend_MultiplyAlpha2X = 8,
  gxPixelBlend_AddSmoothAlpha2X = 9,
  gxPixelBlend_AddAlpha = 10,
  gxPixelBlend_AlphaMultiplyDestination = 11,
  gxPixelBlend_Subtract = 12,
  gxPixelBlend_AlphaInverse = 13,
  gxPixelBlend_SubtractAlpha = 14,
  gxPixelBlend_DestinationAlpha = 15,
  gxPixelBlend_Count = 16,
};
enum gxRenderTransformState : int {
  gxRenderTransformState_Identity = 0,
  gxRenderTransformState_WorldToCamera = 1,
  gxRenderTransformState_CameraToProjection = 2,
  gxRenderTransformState_ModelToCamera = 5,
  gxRenderTransformState_Camera1ToCamera2 = 11,
};
// What RenderPrimitive draws from its vertex array; 5 and 12 and above draw nothing.
enum gxRenderPrimitiveType : int {
  gxRenderPrimitiveType_PointList = 0,
  gxRenderPrimitiveType_LineList = 1,
  gxRenderPrimitiveType_LineStrip = 2,
  gxRenderPrimitiveType_TriangleList = 3,
  gxRenderPrimitiveType_TriangleStrip = 4,
  gxRenderPrimitiveType_TriangleFan = 6,
  gxRenderPrimitiveType_ScreenSpriteList = 7,
  gxRenderPrimitiveType_SpriteList = 8,
  gxRenderPrimitiveType_QuadList = 9,
  gxRenderPrimitiveType_ScreenTriangleStrip = 10,
  gxRenderPrimitiveType_ScreenLine = 11,
};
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
