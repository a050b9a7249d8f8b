// The engine shaders' process-wide parameters (sprite sources, second-field matrix and register blocks)
// saved when the object is made and put back when it goes, for tests that change them.
#pragma once
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_Shader_DualTransform.h"
#include "graphics/device/GX_Shader_TransformSprite.h"

#include <cstring>

namespace ts {

class SavedShaderFamilyState {
 public:
  SavedShaderFamilyState()
      : m_sprite(g_spriteContext),
        m_dualSprite(g_dualSpriteContext),
        m_radiusMax(g_spriteRadiusMax),
        m_sizeCorrection(g_spriteSizeCorrection),
        m_secondField(g_secondFieldModelToScreen),
        m_cameraToScreen(g_cameraToScreen),
        m_modelToCamera(g_modelToCamera) {}
  ~SavedShaderFamilyState() {
    g_spriteContext = m_sprite;
    g_dualSpriteContext = m_dualSprite;
    g_spriteRadiusMax = m_radiusMax;
    g_spriteSizeCorrection = m_sizeCorrection;
    g_secondFieldModelToScreen = m_secondField;
    g_cameraToScreen = m_cameraToScreen;
    g_modelToCamera = m_modelToCamera;
    gxPS2Internal_ResetDualTransformRegisters();
  }
  SavedShaderFamilyState(const SavedShaderFamilyState&) = delete;
  SavedShaderFamilyState& operator=(const SavedShaderFamilyState&) = delete;

 private:
  gxSpriteContext m_sprite;
  gxDualSpriteContext m_dualSprite;
  float m_radiusMax;
  float m_sizeCorrection;
  mlMatrix4x4 m_secondField;
  mlMatrix4x4 m_cameraToScreen;
  mlMatrix4x4 m_modelToCamera;
};

}  // namespace ts
