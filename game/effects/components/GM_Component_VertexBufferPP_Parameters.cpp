/*
 * Lays out the formals of the trail as a fixed head, the variables found in the sample effect's
 * contexts and a one-entry tail. The head's order is a contract: the texture is read from slot 2
 * and the header's getters return 4 and 5 for density and drift, so an entry inserted before them
 * shifts them all.
 */
#include "game/effects/components/GM_Component_VertexBufferPP_Parameters.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/parameters/GM_ParameterReceiver.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "graphics/effects/GX_ParticleContext_ColorTable.h"
#include "graphics/effects/GX_ParticleEffect_VertexBuffer.h"

namespace {
// The colour table is set from "Color" over the particles' life, not from its own variables.
bool NotColorTable(const gxxContext& context) {
  // A failed pointer cast gives null, so true means that the context's variables are taken into
  // the list.
  return dynamic_cast<const gxxParticleContext_ColorTable*>(&context) == nullptr;
}
}  // namespace

gmComponent_VertexBufferPP_Parameters::gmComponent_VertexBufferPP_Parameters(const char* pipeline,
                                                                             gxxParticleEffect* sample)
    : gmComponent_ParticlePipeline_Parameters(pipeline) {
  const std::vector<Head> head = {
      {ParameterTime_Component, ParameterType_Vector3D, gmDataDrivenEffect::m_standardParameter_Position},
      {ParameterTime_Component, ParameterType_Quaternion, gmDataDrivenEffect::m_standardParameter_Orientation},
      {ParameterTime_ConstantOnly, ParameterType_Texture, gmParameterReceiver::m_standardParameter_Texture},
      {ParameterTime_Component, ParameterType_Float, "Current Time"},
      {ParameterTime_Component, ParameterType_Float, "Particles Per Meter"},
      {ParameterTime_Component, ParameterType_Vector3D, "Drift"},
  };
  const std::vector<Head> tail = {
      {ParameterTime_Particle, ParameterType_Int, gmParameterReceiver::m_standardParameter_Color},
  };
  Build(sample, head, tail, NotColorTable, false);
  // Valid only after Build has set the count, and only while the colour is the last entry of the
  // tail.
  m_colorIndex = m_count - 1;
}

gxxParticleEffect* gmComponent_VertexBufferPP_Parameters::CreateSample() const {
  return gmParticlePipelineManager::Require(m_pipeline, "Particle pipeline parameters")
      .CreateVertexBufferEffect(m_pipeline, nullptr);
}

void gmComponent_VertexBufferPP_Parameters::UpdateHead(gxxParticleEffect* effect, const gmParameterSlot* values) const {
  // The trail's points are laid in world space.
  effect->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
  effect->SetOrientation(mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f));
  // Slot 2 is the texture in the head above; the position and orientation in slots 0 and 1 are not
  // read here.
  effect->SetTexture(static_cast<gxTexture*>(values[2].p));
}
