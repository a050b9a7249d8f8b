/*
 * Reuses the zap's update and render unchanged and adds two parameters, a sphere's centre and
 * radius, which ShapeArc applies to the finished points just before they are drawn.
 */
#include "game/effects/components/GM_Component_ZapSphereEject.h"

#include "game/effects/decals/GM_SpriteRenderTail.h"

#include <cmath>

const gmParameterDescriptionFormal gmComponent_ZapSphereEject::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Vector3D, "End Position"},
    {ParameterTime_Component, ParameterType_Float, "Variation"},
    {ParameterTime_Component, ParameterType_Float, "Dampening"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    {ParameterTime_Component, ParameterType_Float, "Radius"},
    {ParameterTime_Component, ParameterType_Vector3D, "Sphere Centre"},
    {ParameterTime_Component, ParameterType_Float, "Sphere Radius"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

// Render is 8 here, because the sphere takes entries 6 and 7; the eight render parameters then
// fill the 16 slots exactly.
gmComponent_ZapSphereEject::gmComponent_ZapSphereEject(gmDataDrivenEffectComponentType* type)
    : gmComponent_Zap(type, s_description, Render) {}

gmComponent_ZapSphereEject::~gmComponent_ZapSphereEject() = default;

void gmComponent_ZapSphereEject::ShapeArc(mlVector3D* points, int count) const {
  const mlVector3D& centre = gmSlotVector3D(m_values[SphereCentre]);
  const float radius = m_values[SphereRadius].f;
  // The arc's two end points are included, so an end inside the sphere moves as well.
  for (int i = 0; i < count; ++i) {
    const mlVector3D d = points[i] - centre;
    const float squared = d.MagnitudeSquared();
    // A point at the very centre has no way out and stays where it is.
    if (!(squared < radius * radius) || !(squared > 0.0f)) continue;
    // With a radius of 2, a point at distance 1 is scaled by 2 and lands at distance 2 in the same
    // direction.
    points[i] = centre + d * (radius / std::sqrt(squared));
  }
}
