/*
 * Passes a single blend factor to the shader: SetTweenAlpha stores it and flags the source, and
 * LoadContext sends it in x of one quadword.
 */
#include "graphics/device/GX_Shader_MeshVertexTween.h"

#include "graphics/device/GX_PS2ContextTransfer.h"

gxShader_MeshVertexTween_Context g_meshVertexTweenShaderContext = {0.0f};
gxShaderContextSource<gxShader_MeshVertexTween_Context> g_meshVertexTweenShaderSource(&g_meshVertexTweenShaderContext);

gxShader_MeshVertexTween::gxShader_MeshVertexTween() {
  SetName("MeshVertexTween");
  SetContextSize(kContextSize);
  AddContextSource(&g_meshVertexTweenShaderSource);
}

gxShader_MeshVertexTween::~gxShader_MeshVertexTween() = default;

void gxShader_MeshVertexTween::LoadContext() {
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
  context[0] = g_meshVertexTweenShaderSource.GetData()->tweenAlpha;
  // Transfers are whole quadwords, so the three spare floats are given a defined value.
  context[1] = context[2] = context[3] = 0.0f;
}

void gxShader_MeshVertexTween::SetTweenAlpha(float alpha) {
  // The value is stored unclamped, so keeping it in range is up to the caller.
  g_meshVertexTweenShaderSource.GetData()->tweenAlpha = alpha;
  g_meshVertexTweenShaderSource.MarkChanged();
}
