/*
 * Loads or saves a path through one function for both directions: the serialiser's Input() tells
 * whether the members are filled or written out, so the order of the calls is the stored layout,
 * with the base node's data last.
 */
#include "graphics/scene/GX_SplineNode.h"

#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

gxSceneNodeClassRegistration s_splineNodeRegistration("SplineNode", typeid(gxxSplineNode),
                                            &gxSceneNodeMakerTemplate<gxxSplineNode>::CreateInstance);

constexpr int kNewPathInterpolationMode = 1;

}  // namespace

gxxSplineNode::~gxxSplineNode() = default;

void gxxSplineNode::SerialiseData(pkSerialiser& s) {
  if (s.Input()) {
    m_points.clear();
    m_interpolationMode = kNewPathInterpolationMode;
    m_hasPath = true;
  }
  gxSerialise(s, m_interpolationMode, "InterpolationMode");
  int count = static_cast<int>(m_points.size());
  s.TextFormatting("pointCount: ");
  s.Serialise(count);
  s.TextNewLine();
  if (s.Input()) {
    // The count is checked before it sizes the array; 0 and 65536 both pass.
    if (count < 0 || count > kMaximumPointCount) gxInternal_SceneDataFault(s, "pointCount is outside 0..65536");
    m_points.assign(static_cast<std::size_t>(count), mlVector3D(0.0f, 0.0f, 0.0f));
  }
  s.BeginBlock("pointArray", nullptr);
  for (mlVector3D& point : m_points) {
    // When reading, points not reached after a failure keep the zeros they were assigned.
    if (!s.Good()) break;
    gxSerialise(s, point);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  SetFlags(GetFlags() | kNodeRenderable);
  gxSceneNode::SerialiseData(s);
}
