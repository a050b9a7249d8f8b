// A scene node that holds a light the authoring tool exported: its intensity and colour. It draws nothing;
// the game decides what to light with it. Class name "Light".
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneNode.h"

class gxLight : public gxSceneNode {
 public:
  // Intensity 1.0, white.
  gxLight();
  ~gxLight() override;

  // "intensity" and "color", then the node data; the light block carries no version.
  void SerialiseData(pkSerialiser& s) override;
  // The node data, then intensity and colour.
  void CloneData(gxSceneNode& target) const override;

  float GetIntensity() const { return m_intensity; }
  void SetIntensity(float intensity) { m_intensity = intensity; }
  const gxColor& GetColor() const { return m_color; }
  void SetColor(const gxColor& color) { m_color = color; }

  void LinkMe() {}

 protected:
  // The labelled intensity and colour alone.
  void SerialiseLight(pkSerialiser& s);

 private:
  float m_intensity = 1.0f;
  gxColor m_color = gxColorWhite;
};
