/*
 * Keeps a shared palette of bone matrices and sends it whole. LoadMatrixArray fills the palette
 * from the front and flags its source, and LoadContext copies the full block whatever the count.
 */
#include "graphics/device/GX_Shader_MeshEnvelope.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_PS2ContextTransfer.h"

#include <cstring>

gxShader_MeshEnvelope_Context g_meshEnvelopeShaderContext = {};
int g_meshEnvelopeMatrixCount = 0;
gxShaderContextSource<gxShader_MeshEnvelope_Context> g_meshEnvelopeShaderSource(&g_meshEnvelopeShaderContext);

gxShader_MeshEnvelope::gxShader_MeshEnvelope() {
  SetName("MeshEnvelope");
  SetContextSize(kContextSize);
  AddContextSource(&g_meshEnvelopeShaderSource);
}

gxShader_MeshEnvelope::~gxShader_MeshEnvelope() = default;

void gxShader_MeshEnvelope::LoadContext() {
  // The byte size comes from the struct and must agree with kContextSize: 13 matrices of 64 bytes
  // are 832 bytes, or 52 quadwords.
  void* context = gxPS2Internal_SetupContextTransferPacket(sizeof(gxShader_MeshEnvelope_Context), GetContextSlot());
  std::memcpy(context, g_meshEnvelopeShaderSource.GetData(), sizeof(gxShader_MeshEnvelope_Context));
}

void gxShader_MeshEnvelope::LoadMatrixArray(const mlMatrix3x4** matrices, int count) {
  if (count < 0 || count > gxShader_MeshEnvelope_maximumMatrices) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxShader_MeshEnvelope::LoadMatrixArray: %d matrices, at most %d\n", count,
                                       gxShader_MeshEnvelope_maximumMatrices));
    qorFatalErrorMinimal();
  }
  gxShader_MeshEnvelope_Context& context = *g_meshEnvelopeShaderSource.GetData();
  // Entries from count upwards keep what an earlier load left there, or zeros if none did. A count
  // of 0 copies nothing but is still recorded and flagged.
  for (int i = 0; i < count; ++i) context.matrices[i] = mlMatrix4x4(*matrices[i]);
  g_meshEnvelopeMatrixCount = count;
  g_meshEnvelopeShaderSource.MarkChanged();
}
