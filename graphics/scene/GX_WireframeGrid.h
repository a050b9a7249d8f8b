// A scene node that draws a flat reference grid of lines in its own XY plane, for placing objects in a
// scene. Class name "WireframeGrid".
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneNode.h"

class gxxWireframeGrid : public gxSceneNode {
 public:
  // Lines along one axis a grid draws at most; more (or a step of 0 or less) draws nothing.
  static constexpr int kMaximumLinesPerAxis = 1024;

  // Zero extents and steps; the bounding sphere comes from them and is not recomputed when data is read.
  gxxWireframeGrid();
  ~gxxWireframeGrid() override;
  // Lines along y at minX, minX + stepX, ... up to maxX, then along x likewise, in the grid's colour.
  void Render() override;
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

class gxxWireframeGridMaker {
 public:
  static gxSceneNode* CreateInstance();
};
