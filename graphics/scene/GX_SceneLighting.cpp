/*
 * Copies the light's four values out to a caller or in from one, unchecked and unscaled, so a
 * caller can read the state, change a part and store it again.
 */
#include "graphics/scene/GX_SceneLighting.h"

void gxSceneLighting::GetLightState(mlVector3D& outDirection, gxColor& outColor, float& outAmbientScale,
                                    float& outLightScale) const {
  outDirection = direction;
  outColor = color;
  outAmbientScale = ambientScale;
  outLightScale = lightScale;
}

void gxSceneLighting::SetLightState(const mlVector3D& newDirection, const gxColor& newColor, float newAmbientScale,
                                    float newLightScale) {
  direction = newDirection;
  color = newColor;
  ambientScale = newAmbientScale;
  lightScale = newLightScale;
}
