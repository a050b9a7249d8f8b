/*
 * Packs a lit colour and the camera position into a four-quadword block for one draw. The light
 * direction and the camera are fetched afresh on each upload, while the colour and the scalars
 * come from members that are registered by name. Scalars ride in the fourth word of the vector
 * quadwords, so the order of the words is part of the layout.
 */
#include "graphics/effects/GX_ParticleContext_ColorLit.h"

#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_ShaderUtility.h"
#include "graphics/effects/GX_ParticleColorBlock.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"

gxxParticleContext_ColorLit::gxxParticleContext_ColorLit()
    : m_diffuse(1.0f, 1.0f, 1.0f, 0.1f),
      m_ambientIntensity(0.25f),
      m_diffuseIntensityScale(1.0f),
      m_sizeReduction(0.5f),
      m_alphaReduction(0.5f) {
  SetContextSizeInBytes(4 * 16);
}

void gxxParticleContext_ColorLit::DoRegisterMemberVariables() {
  RegisterMemberVariable("Diffuse Intensity Scale", m_diffuseIntensityScale, m_diffuseIntensityScale, 0.0f, 6.0f);
  RegisterMemberVariable("Diffuse Color", m_diffuse, m_diffuse);
  RegisterMemberVariable("Ambient Intensity", m_ambientIntensity, m_ambientIntensity, 0.0f, 1.0f);
  RegisterMemberVariable("Size Reduction", m_sizeReduction, m_sizeReduction, 0.0f, 1.0f);
  RegisterMemberVariable("Alpha Reduction", m_alphaReduction, m_alphaReduction, 0.0f, 1.0f);
}

void gxxParticleContext_ColorLit::UploadContext(void* destination) {
  // The direction of light 0 takes three words, and the diffuse scale fills the fourth.
  const mlVector4D& light = gxShaderUtility::GetModelSpaceLightDirection(0);
  gxxSetBlockQuadword(destination, 0, light.x, light.y, light.z, m_diffuseIntensityScale);
  gxxParticleColor::WriteColour(destination, 1, m_diffuse);
  // The camera position stays at the origin when there is no scene display, no camera or no
  // transform on the camera, so quadword 2 is written in every case.
  mlVector3D camera(0.0f, 0.0f, 0.0f);
  if (gxSceneDisplay* display = gxGetSceneDisplay()) {
    if (const gxCamera* c = display->GetCamera(); c && c->GetLocalToParentTransform())
      camera = c->GetLocalToParentTransform()->GetTranslation();
  }
  gxxSetBlockQuadword(destination, 2, camera.x, camera.y, camera.z, m_ambientIntensity);
  float* q3 = gxxBlockFloats(destination, 3);
  q3[0] = m_sizeReduction;
  q3[1] = m_alphaReduction;
}
