/*
 * Serialises and copies a light's intensity and colour around the base node's data.
 */
#include "graphics/scene/GX_Light.h"

#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_Serialise.h"

gxLight::gxLight() = default;
gxLight::~gxLight() = default;

// Kept apart from the node data so that a derived class can place these two values within its own
// layout.
void gxLight::SerialiseLight(pkSerialiser& s) {
  gxSerialise(s, m_intensity, "intensity");
  gxSerialise(s, m_color, "color");
}

void gxLight::SerialiseData(pkSerialiser& s) {
  SerialiseLight(s);
  gxSceneNode::SerialiseData(s);
}

void gxLight::CloneData(gxSceneNode& target) const {
  gxSceneNode::CloneData(target);
  auto* light = dynamic_cast<gxLight*>(&target);
  if (light == nullptr) return;
  light->m_intensity = m_intensity;
  light->m_color = m_color;
}
