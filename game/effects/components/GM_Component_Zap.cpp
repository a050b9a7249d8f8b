/*
 * Each update copies the two end points into the instance and draws a new seed; each render
 * replays that seed to rebuild the arc. The points are worked out in an array shared by all zaps,
 * so filling, shaping and drawing must finish within one render call. Derived zaps pass their own
 * formal list and change the points in ShapeArc.
 */
#include "game/effects/components/GM_Component_Zap.h"

#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "game/effects/GM_PrimitiveScreenAlignedRibbon.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"

mlVector3D gmComponent_ZapInstance::s_sharedPointArray[gmComponent_ZapInstance::kPointCount];

// The order must match the enum in the header, since values are read by those indices; the entry
// of type None ends the list.
const gmParameterDescriptionFormal gmComponent_Zap::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Vector3D, "End Position"},
    {ParameterTime_Component, ParameterType_Float, "Variation"},
    {ParameterTime_Component, ParameterType_Float, "Dampening"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    {ParameterTime_Component, ParameterType_Float, "Radius"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

// The render parameters start at 6, right after Radius, which is entry 5.
gmComponent_Zap::gmComponent_Zap(gmDataDrivenEffectComponentType* type) : gmComponent_Zap(type, s_description, 6) {}

gmComponent_Zap::gmComponent_Zap(gmDataDrivenEffectComponentType* type, const gmParameterDescriptionFormal* formal,
                                 int render)
    : gmDataDrivenEffectComponent(type, m_values, formal), m_render(render) {
  gmSetSpriteRenderTail(*this, render);
}

gmComponent_Zap::~gmComponent_Zap() = default;

gmDataDrivenEffectComponentInstance* gmComponent_Zap::CreateInstance() {
  return new gmComponent_ZapInstance;
}

void gmComponent_Zap::UpdateComponent(float, float, gmDataDrivenEffectComponentInstance* instance) {
  auto& zap = *static_cast<gmComponent_ZapInstance*>(instance);
  const mlVector3D& start = gmSlotVector3D(m_values[Position]);
  const mlVector3D& end = gmSlotVector3D(m_values[EndPosition]);
  zap.m_start[0] = start.x, zap.m_start[1] = start.y, zap.m_start[2] = start.z;
  zap.m_end[0] = end.x, zap.m_end[1] = end.y, zap.m_end[2] = end.z;
  zap.m_seed = mlRandomGeneratorRange::Draw(StepRandomSeed());
}

void gmComponent_Zap::ShapeArc(mlVector3D*, int) const {}

void gmComponent_Zap::RenderComponent(float, gmDataDrivenEffectComponentInstance* instance, gmEffectSceneNode*) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  const auto& zap = *static_cast<const gmComponent_ZapInstance*>(instance);
  const gmParameterSlot* render = m_values + m_render;
  device->SetRenderOption(gxRenderOption_VertexColour32Bit, true);
  device->SetRenderState(gxRenderState_TextureClamp, render[TextureClampMode].i);
  gmGenericInterfaceReduced_RenderStateBlock block;
  block.Initialise(static_cast<const gxTexture*>(render[Texture].p), gxMaterialDefault, render[PixelBlendMode].i,
                   render[TextureFilterMode].i, render[TextureBlendMode].i, render[DepthComparison].i != 0,
                   render[DepthWrite].i != 0);
  // The ribbon's capacity of 33 has to match kPointCount, as all the points go into one strip.
  gmPrimitiveScreenAlignedRibbon<33> ribbon(&block, m_values[Radius].f);

  // 32 is a power of two, so halving the step keeps landing on whole indices.
  constexpr int last = gmComponent_ZapInstance::kPointCount - 1;
  mlVector3D* p = gmComponent_ZapInstance::s_sharedPointArray;
  p[0] = mlVector3D(zap.m_start[0], zap.m_start[1], zap.m_start[2]);
  p[last] = mlVector3D(zap.m_end[0], zap.m_end[1], zap.m_end[2]);
  mlRandomGeneratorRange random(zap.m_seed);
  float amplitude = m_values[Variation].f;
  // Step 32 sets point 16, step 16 sets 8 and 24, and so on down to step 2, which sets the odd
  // points. Both neighbours of a midpoint are therefore known before it is computed.
  for (int s = last; s >= 2; s /= 2) {
    for (int i = 0; i < last; i += s) {
      const float x = random.GetFloat(-amplitude, amplitude);
      const float y = random.GetFloat(-amplitude, amplitude);
      const float z = random.GetFloat(-amplitude, amplitude);
      p[i + s / 2] = (p[i] + p[i + s]) * 0.5f + mlVector3D(x, y, z);
    }
    // With a variation of 1 and a dampening of 0.5 the five levels move their points by up to 1,
    // 0.5, 0.25, 0.125 and 0.0625 on each axis.
    amplitude *= m_values[Dampening].f;
  }
  ShapeArc(p, gmComponent_ZapInstance::kPointCount);

  const auto colour = static_cast<std::uint32_t>(m_values[Color].i);
  // The texture coordinate grows by 1/32 a point, from 0 at the start to 1 at the end.
  ribbon.StartStrip(p[0], colour, 0.0f, p[1], colour, 1.0f / 32.0f);
  for (int i = 2; i <= last; ++i) ribbon.Add(p[i], colour, static_cast<float>(i) / 32.0f);
  ribbon.EndStrip();
}
