/*
 * Builds a ten-vertex triangle strip from two poses and draws it at once. The texture coordinates
 * are written once in the constructor, while positions and colours are rewritten on every render
 * from the parameter slots. Nothing is carried from frame to frame, so the instance is empty and
 * the vertex array in the component is shared by all its instances, each render overwriting the
 * one before.
 */
#include "game/effects/components/GM_Component_MotionTrail.h"

#include "game/effects/decals/GM_SpriteRenderTail.h"
#include "graphics/device/GX_RenderDeviceBase.h"

// The order has to match the slot enum, because the values are read by those indices.
const gmParameterDescriptionFormal gmComponent_MotionTrail::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Vector3D, "PreviousPosition"},
    {ParameterTime_Component, ParameterType_Quaternion, "Orientation"},
    {ParameterTime_Component, ParameterType_Quaternion, "PreviousOrientation"},
    {ParameterTime_Component, ParameterType_Int, "Interpolation"},
    {ParameterTime_Component, ParameterType_Float, "Size"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    {ParameterTime_Component, ParameterType_Texture, "Texture"},
    {ParameterTime_Component, ParameterType_Int, "Pixel Blend Mode"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_MotionTrail::gmComponent_MotionTrail(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponent(type, m_values, s_description), m_vertices{} {
  SetPointerConstant(Texture, nullptr);
  SetIntConstant(PixelBlendMode, 0);
  // V runs 0, 2, 4, 6, 8 along the trail so that a repeating texture shows four times along it.
  for (int k = 0; k < 5; ++k) {
    m_vertices[2 * k].u = 0.0f;
    m_vertices[2 * k].v = static_cast<float>(2 * k);
    m_vertices[2 * k + 1].u = 1.0f;
    m_vertices[2 * k + 1].v = static_cast<float>(2 * k);
  }
}

gmComponent_MotionTrail::~gmComponent_MotionTrail() = default;

gmDataDrivenEffectComponentInstance* gmComponent_MotionTrail::CreateInstance() {
  return new gmComponent_MotionTrailInstance;
}

void gmComponent_MotionTrail::RenderComponent(float, gmDataDrivenEffectComponentInstance*, gmEffectSceneNode*) {
  // Size is the full height of the band: a Size of 2 puts its edges 1 above and 1 below the centre
  // along the object's own Y axis.
  const float h = 0.5f * m_values[Size].f;
  const mlVector3D a = gmSlotQuaternion(m_values[Orientation]).TransformVector(mlVector3D(0.0f, h, 0.0f));
  const mlVector3D b = gmSlotQuaternion(m_values[PreviousOrientation]).TransformVector(mlVector3D(0.0f, h, 0.0f));
  const mlVector3D& position = gmSlotVector3D(m_values[Position]);
  const mlVector3D& previous = gmSlotVector3D(m_values[PreviousPosition]);
  const auto colour = static_cast<std::uint32_t>(m_values[Color].i);
  for (int k = 0; k < 5; ++k) {
    // t reaches 2: the last two sections run on past the earlier pose by the last frame's movement.
    const float t = 0.5f * static_cast<float>(k);
    // With x at 10 now and 8 before, the five centres lie at 10, 9, 8, 7 and 6.
    const mlVector3D c = position * (1.0f - t) + previous * t;
    // The rotated offsets are mixed linearly, not turned through an angle, so the band narrows
    // between two differing orientations; for opposite ones it closes to nothing at t = 0.5.
    const mlVector3D o = a * (1.0f - t) + b * t;
    const mlVector3D p0 = c - o, p1 = c + o;
    gxPrimitiveVertex& v0 = m_vertices[2 * k];
    gxPrimitiveVertex& v1 = m_vertices[2 * k + 1];
    v0.x = p0.x, v0.y = p0.y, v0.z = p0.z, v0.colour = colour;
    v1.x = p1.x, v1.y = p1.y, v1.z = p1.z, v1.colour = colour;
  }
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // The vertices are already filled by now, so GetVertices gives the current band even without a
  // device.
  if (device == nullptr) return;
  device->SetTexture(0, static_cast<const gxTexture*>(m_values[Texture].p));
  device->SetRenderState(gxRenderState_PixelBlend, m_values[PixelBlendMode].i);
  // U clamped, V repeated along the trail.
  device->SetRenderState(gxRenderState_TextureClamp, 2);
  // The colours above are stored as packed 32-bit values, so this has to be set before the draw.
  device->SetRenderOption(gxRenderOption_VertexColour32Bit, true);
  device->RenderPrimitive(gxRenderPrimitiveType_TriangleStrip, m_vertices, kVertexCount);
}
