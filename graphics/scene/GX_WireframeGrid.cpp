#include "graphics/scene/GX_WireframeGrid.h"

#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

gxSceneNodeClassRegistration s_wireframeGridRegistration("WireframeGrid", typeid(gxxWireframeGrid),
                                            &gxSceneNodeMakerTemplate<gxxWireframeGrid>::CreateInstance);

}  // namespace

gxxWireframeGrid::~gxxWireframeGrid() = default;

void gxxWireframeGrid::SerialiseData(pkSerialiser& s) {
  for (float* value : {&minX, &minY, &maxX, &maxY, &stepX, &stepY}) s.Serialise(*value);
  s.TextNewLine();
  gxSerialise(s, color, "color");
  gxSceneNode::SerialiseData(s);
}
