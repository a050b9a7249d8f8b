/*
 * Uploads two quadwords, an alpha curve followed by a base colour. Both are registered as
 * variables, so a changed value reaches the block at the next upload.
 */
#include "graphics/effects/GX_ParticleContext_ColorSimpleGraph.h"

#include "foundation/maths/ML_Vector4D.h"
#include "graphics/effects/GX_ParticleColorBlock.h"

gxxParticleContext_ColorSimpleGraph::gxxParticleContext_ColorSimpleGraph()
    : m_base(0.5f, 0.5f, 0.5f, 1.0f), m_alphaCurve(-1.0f, 1.0f, 0.0f, 0.5f) {
  SetContextSizeInBytes(2 * 16);
}

void gxxParticleContext_ColorSimpleGraph::DoRegisterMemberVariables() {
  RegisterMemberVariable("Color Base", m_base, m_base);
  RegisterMemberVariable("Alpha Square Graph", m_alphaCurve);
}

void gxxParticleContext_ColorSimpleGraph::UploadContext(void* destination) {
  // The curve chooses the order of its four values through UploadOrder, and they are copied just
  // as it returns them.
  const mlVector4D k = m_alphaCurve.UploadOrder();
  gxxSetBlockQuadword(destination, 0, k.x, k.y, k.z, k.w);
  gxxParticleColor::WriteColour(destination, 1, m_base);
}
