/*
 * Extends the light with a versioned set of authoring parameters. Serialising puts the version
 * first, then these parameters, the light's values and the node data, and the reading order must
 * match the writing order.
 */
#include "graphics/scene/GX_LightSoftImage.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_Serialise.h"

gxLightSoftImage::gxLightSoftImage() = default;
gxLightSoftImage::~gxLightSoftImage() = default;

void gxLightSoftImage::TransformCoordinates(const mlTransform& transform) {
  // The base call moves only what the node itself holds, so the interest point is moved here with
  // the same transform.
  m_interestPosition = transform.TransformPoint(m_interestPosition);
  gxSceneNode::TransformCoordinates(transform);
}

void gxLightSoftImage::SerialiseData(pkSerialiser& s) {
  int version = kVersion;
  s.TextFormatting("Version\t");
  s.Serialise(version);
  s.TextNewLine();
  if (version != kVersion) {
    s.SeekBlockEnd();
    return;
  }
  gxSerialise(s, m_softImageType, "softImageType");
  gxSerialise(s, m_active, "active");
  gxSerialise(s, m_interestPosition, "interestPosition");
  gxSerialise(s, m_cone, "cone");
  gxSerialise(s, m_spread, "spread");
  gxSerialise(s, m_startFalloff, "startFalloff");
  gxSerialise(s, m_endFalloff, "endFalloff");
  // Calling gxLight::SerialiseData here instead would handle the node data too, and the call below
  // would then do it twice.
  SerialiseLight(s);
  gxSceneNode::SerialiseData(s);
}

void gxLightSoftImage::CloneData(gxSceneNode& target) const {
  gxLight::CloneData(target);
  // A target that is not of this class keeps what the base copy gave it.
  auto* light = dynamic_cast<gxLightSoftImage*>(&target);
  if (light == nullptr) return;
  light->m_softImageType = m_softImageType;
  light->m_active = m_active;
  light->m_interestPosition = m_interestPosition;
  light->m_cone = m_cone;
  light->m_spread = m_spread;
  light->m_startFalloff = m_startFalloff;
  light->m_endFalloff = m_endFalloff;
}
