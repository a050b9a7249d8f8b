/*
 * Registers, builds, draws and serialises a grid node. The registration ties the class name to the
 * maker, whose new node starts with zero extents; serialising fills the public fields, and Render
 * works from them on each call.
 */
#include "graphics/scene/GX_WireframeGrid.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Immediate3D.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_Serialise.h"

#include <cmath>

namespace {

constexpr unsigned int kGridNodeFlag = 0x1;

gxSceneNodeClassRegistration s_wireframeGridRegistration("WireframeGrid", typeid(gxxWireframeGrid),
                                                         &gxxWireframeGridMaker::CreateInstance);

// The number of steps from `low` while the value stays at most `high`, or -1 when there are none to take
// (a step of 0 or less, or not a number) or more than the bound.
int LineCount(float low, float high, float step) {
  // Negated so that a NaN step, which fails every comparison, is refused as well.
  if (!(step > 0.0f)) return -1;
  int count = 0;
  // Each value is computed from the index, as Render does, so rounding doesn't build up and both
  // agree. From 0 to 10 by 2.5 gives 5, both ends included; low above high gives 0.
  for (float value = low; value <= high; value = low + static_cast<float>(count) * step) {
    // The cap also ends the loop when the step is too small to change the float value.
    if (++count > gxxWireframeGrid::kMaximumLinesPerAxis) return -1;
  }
  return count;
}

}  // namespace

gxSceneNode* gxxWireframeGridMaker::CreateInstance() {
  return new gxxWireframeGrid();
}

gxxWireframeGrid::gxxWireframeGrid() {
  SetFlags(GetFlags() | kGridNodeFlag);
  const float width = maxX - minX;
  const float height = maxY - minY;
  SetBoundingVolume(gxBoundingVolume(mlVector3D((minX + maxX) / 2.0f, (minY + maxY) / 2.0f, 0.0f),
                                     std::sqrt(width * width + height * height) / 2.0f));
}

gxxWireframeGrid::~gxxWireframeGrid() = default;

void gxxWireframeGrid::Render() {
  const int across = LineCount(minX, maxX, stepX);
  const int along = LineCount(minY, maxY, stepY);
  // One refused axis suppresses both sets of lines.
  if (across < 0 || along < 0) return;
  for (int i = 0; i < across; ++i) {
    const float x = minX + static_cast<float>(i) * stepX;
    gxImmediate3D::RenderLine(mlVector3D(x, minY, 0.0f), mlVector3D(x, maxY, 0.0f), color, color);
  }
  for (int i = 0; i < along; ++i) {
    const float y = minY + static_cast<float>(i) * stepY;
    gxImmediate3D::RenderLine(mlVector3D(minX, y, 0.0f), mlVector3D(maxX, y, 0.0f), color, color);
  }
}

void gxxWireframeGrid::SerialiseData(pkSerialiser& s) {
  for (float* value : {&minX, &minY, &maxX, &maxY, &stepX, &stepY}) s.Serialise(*value);
  s.TextNewLine();
  gxSerialise(s, color, "color");
  gxSceneNode::SerialiseData(s);
}
