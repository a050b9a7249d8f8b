// A scene node that draws a flat reference grid of lines in its own XY plane.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneNode.h"

class gxxWireframeGrid : public gxSceneNode {
 public:
  ~gxxWireframeGrid() override;
  // minX, minY, maxX, maxY, stepX, stepY, a line end, "color", then the node data.
  void SerialiseData(pkSerialiser& s) override;

  void LinkMe() {}

  float minX = 0.0f;
  float minY = 0.0f;
  float maxX = 0.0f;
  float maxY = 0.0f;
  float stepX = 0.0f;
  float stepY = 0.0f;
  gxColor color;
};
