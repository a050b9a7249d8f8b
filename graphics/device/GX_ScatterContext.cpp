/*
 * Prepares data for VU1 programs: a table of 64 points inside a triangle, and the opening
 * quadwords of a context. The table is built once complete and then copied into a context by
 * WriteScatterPoints. WriteScatterContextHead reads the camera, model and second-field matrices
 * from shared state, so these must be current before the call.
 */
#include "graphics/device/GX_ScatterContext.h"

#include "foundation/maths/ML_RandomGeneratorSobol.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2DualFieldBlocks.h"
#include "graphics/device/GX_Shader_DualTransform.h"
#include "platform/vu/VU_ShaderContextFormat.h"

#include <cstdint>
#include <cstring>

namespace {

namespace ctx = platform::vu::context;

constexpr float kAcceptanceSteps = 384.0f;

// Addresses count quadwords of four floats; memcpy keeps the bit patterns, which a conversion to
// float would destroy.
void WriteQuadword(float* context, std::uint32_t qw, std::uint64_t low, std::uint64_t high) {
  std::memcpy(context + 4 * qw, &low, sizeof low);
  std::memcpy(context + 4 * qw + 2, &high, sizeof high);
}

void WriteShiftedMatrix(float* destination, const mlMatrix4x4& matrix, float shift) {
  mlMatrix4x4 shifted = matrix;
  shifted.row3.x += shift;
  std::memcpy(destination, &shifted, sizeof shifted);
}

}  // namespace

void gxPS2Internal_BuildScatterTable(mlVector2D* table) {
  mlRandomGeneratorSobol sobol;
  int accepted = 0;
  int drawn = 0;
  while (accepted < gxScatterTable_size) {
    mlVector2D p;
    // Points beyond the diagonal are redrawn and do not count towards drawn.
    do {
      p = sobol.GetVector();
    } while (p.x + p.y > 1.0f);
    ++drawn;
    if (static_cast<float>(drawn) > kAcceptanceSteps) {
      // Past this no point can pass; the sequence always fills the table well before it.
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gxPS2Internal_BuildScatterTable: %d points after %d\n", accepted, drawn));
      qorFatalErrorMinimal();
    }
    const float w = 1.0f - p.x - p.y;
    // The threshold rises with each draw: at draw 96, w must be at least 0.25, so later points
    // keep further from the u + v = 1 edge.
    if (w < static_cast<float>(drawn) / kAcceptanceSteps) continue;
    // Consecutive points land 8 entries apart, point 1 at 8 and point 10 at 17, so entries 0 to 7
    // hold points 0, 8, 16 up to 56.
    table[(accepted % 8) * 8 + accepted / 8] = p;
    ++accepted;
  }
  // Has to wait for the full table, as pairs are not filled together. Values u 0.2 and 0.5 become
  // 0.2 and 0.3.
  for (int j = 0; j < gxScatterTable_size; j += 2) table[j + 1].x -= table[j].x;
}

void gxPS2Internal_WriteScreenToClip(float* destination) {
  const mlMatrix4x4& c = g_ps2ProjectionMatrices.clipToScreen;
  // Inverts screen = clip x C00 + C30 per axis, so the diagonal must not be zero. With C00 320 and
  // C30 2048, screen 2368 gives 7.4 - 6.4 = 1.
  const float values[8] = {1.0f / c.row0.x,      1.0f / c.row1.y,      1.0f / c.row2.z,      1.0f,
                           -c.row3.x / c.row0.x, -c.row3.y / c.row1.y, -c.row3.z / c.row2.z, 0.0f};
  std::memcpy(destination, values, sizeof values);
}

void gxPS2Internal_WriteScatterContextHead(float* context, float scaleX, float scaleY) {
  const mlMatrix4x4& p = *g_transformStateSource_cameraToDevice.GetData();
  gxPS2Internal_WriteScreenToClip(context + 4 * ctx::kScatterClipScale);
  float* size = context + 4 * ctx::kScatterSpriteSize;
  size[0] = -scaleX * p.row0.x;
  size[1] = scaleY * p.row1.y;
  size[2] = size[3] = 0.0f;
  // Minus half the signed width: a width of -2 gives a shift of 1, so a span from there by the
  // width runs from 1 to -1, centred on the point. Both fields get the same shift.
  const float shift = -0.5f * size[0];
  mlMatrix4x4 first;
  mlMatrixMultiply(first, g_ps2ProjectionMatrices.camera1ViewToScreen, *g_transformStateSource_modelToCamera.GetData());
  WriteShiftedMatrix(context + 4 * ctx::kScatterFirstMatrix, first, shift);
  WriteShiftedMatrix(context + 4 * ctx::kScatterSecondMatrix,
                     *g_transformStateSource_secondFieldModelToScreen.GetData(), shift);
  gxPS2Internal_WriteFieldRegisterBlocks(context, ctx::kScatterFirstBlock, ctx::kScatterSecondBlock, false);
  const float textureCoordinate[4] = {0.5f, 0.5f, 1.0f, 0.0f};
  for (std::uint32_t texture : {ctx::kScatterFirstTexture, ctx::kScatterSecondTexture}) {
    WriteQuadword(context, texture, ctx::kScatterTextureTagLow, ctx::kScatterTextureTagHigh);
    std::memcpy(context + 4 * (texture + 1), textureCoordinate, sizeof textureCoordinate);
  }
  WriteQuadword(context, ctx::kScatterFirstSprites, ctx::kScatterSpriteTag1Low, ctx::kScatterSpriteTagHigh);
  WriteQuadword(context, ctx::kScatterSecondSprites, ctx::kScatterSpriteTag2Low, ctx::kScatterSpriteTagHigh);
}

void gxPS2Internal_WriteScatterPoints(float* destination, const mlVector2D* table) {
  for (int i = 0; i < gxScatterTable_size; ++i) {
    destination[2 * i] = table[i].x;
    destination[2 * i + 1] = table[i].y;
  }
}
