// The scene's one global light: its colour, the direction it shines in (world space), and the scales that
// turn it into the ambient colour and the light's strength on the device.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

class gxSceneLighting {
 public:
  void GetLightState(mlVector3D& direction, gxColor& color, float& ambientScale, float& lightScale) const;
  // Stored only: the device sees it at the next ApplyRenderState of the environment.
  void SetLightState(const mlVector3D& direction, const gxColor& color, float ambientScale, float lightScale);

  gxColor color = gxColorWhite;
  mlVector3D direction = mlVector3D(0.0f, 0.0f, -1.0f);
  float ambientScale = 0.5f;
  float lightScale = 0.5f;
};
