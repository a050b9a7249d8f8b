/*
 * Extends the ribbon block with two end points and a falling series of five displacement sizes.
 * The inherited upload runs first, and the fractal words are then laid over quadwords 26 to 32.
 * The two globals are read only at construction, so changing them affects stages built afterwards.
 */
#include "graphics/effects/GX_ParticleContext_FractalRibbon.h"

#include <cmath>
#include <cstdint>

float g_gxxRibbon_fractalVariance = 10.0f;
float g_gxxRibbon_fractalDimension = 0.05f;

namespace {

constexpr int kFractalSubdivisions = 3;
constexpr std::uint32_t kFractalWord = 32;
constexpr int kFractalLevels = 5;

}  // namespace

gxxParticleContext_FractalRibbon::gxxParticleContext_FractalRibbon()
    : m_start(0.0f, 0.0f, 0.0f),
      m_end(14.0f, 4.0f, 1.0f),
      m_variance(g_gxxRibbon_fractalVariance),
      m_dimension(g_gxxRibbon_fractalDimension) {
  // This member belongs to the ribbon base, so it is assigned here after the base constructor has
  // run.
  m_subdivisions = kFractalSubdivisions;
}

void gxxParticleContext_FractalRibbon::DoRegisterMemberVariables() {
  const mlVector3D zero(0.0f, 0.0f, 0.0f);
  RegisterMemberVariable("Fractal Ribbon Start Point", m_start, m_start, zero, zero);
  RegisterMemberVariable("Fractal Ribbon End Point", m_end, m_end, zero, zero);
  RegisterMemberVariable("Fractal Ribbon Variance", m_variance, m_variance, 0.0f, 100.0f);
  RegisterMemberVariable("Fractal Dimension", m_dimension, m_dimension, -5.0f, 10.0f);
}

void gxxParticleContext_FractalRibbon::UploadContext(void* destination) {
  gxxParticleContext_Ribbon::UploadContext(destination);
  float* q26 = gxxBlockFloats(destination, 26);
  float* q27 = gxxBlockFloats(destination, 27);
  for (int k = 0; k < 3; ++k) {
    q26[k] = m_start[k];
    q27[k] = m_end[k];
  }
  // Stored as an integer word, unlike the floats around it; the loop below writes only word 0 of
  // this quadword and leaves it intact.
  gxxSetBlockWord(destination, 28, 1, kFractalWord);
  // Each level is the variance times 2 to the power of -level x dimension. With 10 and 0.05, level
  // 0 gives 10 and level 4 about 8.71; a negative dimension makes the values grow instead.
  for (int level = 0; level < kFractalLevels; ++level)
    gxxBlockFloats(destination, 28 + level)[0] = m_variance * std::pow(std::ldexp(1.0f, -level), m_dimension);
}
