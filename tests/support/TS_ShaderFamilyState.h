// The engine shaders' process-wide parameters (sprite sources, colour multipliers, texture transform, fog,
// envelope, tween and physics data, the matrices and the field register blocks they read) saved when the
// object is made and put back when it goes, for tests that change them.
#pragma once
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Shader_AlphaFog.h"
#include "graphics/device/GX_Shader_ConstantMaterialWithVertexColor.h"
#include "graphics/device/GX_Shader_DualTexture.h"
#include "graphics/device/GX_Shader_DualTransform.h"
#include "graphics/device/GX_Shader_MeshEnvelope.h"
#include "graphics/device/GX_Shader_MeshVertexTween.h"
#include "graphics/device/GX_Shader_ParticlePhysics.h"
#include "graphics/device/GX_Shader_TransformSprite.h"

#include <tuple>

namespace ts {

// The saved variables, by reference.
inline auto ShaderFamilyVariables() {
  return std::tie(g_spriteContext, g_dualSpriteContext, g_spriteRadiusMax, g_spriteSizeCorrection,
                  g_secondFieldModelToScreen, g_cameraToScreen, g_modelToCamera, g_model2ToCamera2,
                  g_ps2ProjectionMatrices, g_materialState, g_constantMaterialMultiplier, g_dualTextureColorMultiplier,
                  g_textureTransform, g_fogTypeLinear, g_alphaShaderFogNear, g_alphaShaderFogFar,
                  g_meshEnvelopeShaderContext, g_meshEnvelopeMatrixCount, g_meshVertexTweenShaderContext,
                  g_particlePhysicsContext, g_shaderSourceChanges);
}

template <class Tuple>
struct ShaderFamilyValues;
template <class... T>
struct ShaderFamilyValues<std::tuple<T&...>> {
  using type = std::tuple<T...>;
};

class SavedShaderFamilyState {
 public:
  SavedShaderFamilyState() : m_values(ShaderFamilyVariables()) {}
  ~SavedShaderFamilyState() {
    ShaderFamilyVariables() = m_values;
    gxPS2Internal_ResetDualTransformRegisters();
  }
  SavedShaderFamilyState(const SavedShaderFamilyState&) = delete;
  SavedShaderFamilyState& operator=(const SavedShaderFamilyState&) = delete;

 private:
  ShaderFamilyValues<decltype(ShaderFamilyVariables())>::type m_values;
};

}  // namespace ts
