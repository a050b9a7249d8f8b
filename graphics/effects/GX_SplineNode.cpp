/*
 * Connects a spline path to the scene graph: the node owns the path, draws it as a sampled line
 * strip and carries it through transforms, bounds, checks, serialisation and cloning. The path may
 * be null, and the methods here allow for that. Overrides that handle the path also call their
 * gxSceneNode version, so the node's own data is treated along with it; Render draws the path
 * alone.
 */
#include "graphics/effects/GX_SplineNode.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/effects/GX_SplinePath.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneValidationInfo.h"
#include "graphics/scene/GX_ValidationManager.h"

#include <cmath>
#include <vector>

namespace {

constexpr unsigned int kSplineRenderableFlag = 0x1;
constexpr unsigned int kValidateBounds = 0x1;
// The sampling step along a segment, and the bounding sphere's margin past the farthest point.
constexpr float kSampleStep = 0.01f;
constexpr float kBoundsMargin = 1.01f;
// Curves need four points for their first segment.
constexpr int kPointsPerSegment = 4;

// Runs during static initialisation and ties the name to the maker, so the factory can create the
// node by name.
gxSceneNodeClassRegistration s_registration("SplineNode", typeid(gxxSplineNode), &gxxSplineNodeMaker::CreateInstance);

}  // namespace

gxSceneNode* gxxSplineNodeMaker::CreateInstance() {
  return new gxxSplineNode;
}

// Empty on purpose: a call from elsewhere makes the linker keep this object file, and with it the
// registration above.
void gxxSplineNodeMaker::LinkMe() {}

gxxSplineNode::gxxSplineNode() = default;

// Defined here because the header only forward-declares gxxSplinePath, and unique_ptr needs the
// full type to delete it.
gxxSplineNode::~gxxSplineNode() = default;

void gxxSplineNode::SetPath(std::unique_ptr<gxxSplinePath> path) {
  m_path = std::move(path);
}

void gxxSplineNode::Render() {
  if (!m_path) return;
  m_path->SetInterpolationMode(gxxSplinePath::kCubic);
  const int count = m_path->GetPointCount();
  if (count < kPointsPerSegment) return;
  // Each run of four neighbouring points makes a segment: 6 points give 3 segments and 300
  // vertices, with t from 0 to 2.99. The sample step has to stay 1 / kSamplesPerSegment, or
  // segments would overlap or leave gaps.
  const int segments = count - (kPointsPerSegment - 1);
  std::vector<gxPrimitiveVertex> vertices(static_cast<std::size_t>(segments) * kSamplesPerSegment);
  for (int j = 0; j < segments; ++j) {
    for (int k = 0; k < kSamplesPerSegment; ++k) {
      const mlVector3D p = m_path->GetPosition(static_cast<float>(j) + static_cast<float>(k) * kSampleStep);
      vertices[static_cast<std::size_t>(j) * kSamplesPerSegment + k] = {p.x, p.y, p.z, kLineColour, 0.0f, 0.0f};
    }
  }
  gxRenderDeviceBase::GetInstance()->RenderPrimitive(gxRenderPrimitiveType_LineStrip, vertices.data(),
                                                     static_cast<int>(vertices.size()));
}

void gxxSplineNode::TransformCoordinates(const mlTransform& transform) {
  if (m_path && m_path->GetPointCount() > 0) {
    std::vector<mlVector3D>& points = m_path->GetPoints();
    transform.TransformPoints(points.data(), points.data(), static_cast<int>(points.size()));
  }
  gxSceneNode::TransformCoordinates(transform);
}

void gxxSplineNode::Optimise(gxSceneOptimiserInfo& info) {
  if (info.RebuildsNodeBounds(GetBoundingVolume()) && m_path) {
    const std::vector<mlVector3D>& points = m_path->GetPoints();
    mlVector3D centre(0.0f, 0.0f, 0.0f);
    // The centre is the average of the points, not that of the smallest sphere. Points at 0, 2 and
    // 10 on one axis give centre 4, farthest distance 6 and radius 6.06. The curve's weights are
    // never negative and sum to 1, so a sphere around the control points also holds the curve. An
    // empty path gives radius 0 at the origin.
    for (const mlVector3D& point : points) centre = centre + point;
    if (!points.empty()) centre = centre * (1.0f / static_cast<float>(points.size()));
    float farthest = 0.0f;
    for (const mlVector3D& point : points) farthest = std::fmax(farthest, (point - centre).Magnitude());
    SetBoundingVolume(gxBoundingVolume(centre, kBoundsMargin * farthest));
  }
  gxSceneNode::Optimise(info);
}

void gxxSplineNode::Validate(gxSceneValidationInfo& info) {
  const gxBoundingVolume& volume = GetBoundingVolume();
  if ((info.checks & kValidateBounds) != 0 && m_path && volume.IsSphere()) {
    const std::vector<mlVector3D>& points = m_path->GetPoints();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const mlVector3D& p = points[i];
      if (volume.Contains(p)) continue;
      gxValidationManager::ThrowError(
          "spline control point #%d (%10.6f %10.6f %10.6f) exceeds node's bounding sphere by %10.6f units\n",
          static_cast<int>(i), p.x, p.y, p.z, volume.GetDistanceTo(p));
    }
  }
  gxSceneNode::Validate(info);
}

void gxxSplineNode::SerialiseData(pkSerialiser& s) {
  if (s.Input()) m_path = std::make_unique<gxxSplinePath>();
  // A node without a path writes an empty one.
  if (!m_path) {
    // Keeps the stream layout the same with or without a path; read back, such a node has an empty
    // path, not a null one.
    gxxSplinePath empty;
    empty.Serialise(s);
  } else {
    m_path->Serialise(s);
  }
  SetFlags(GetFlags() | kSplineRenderableFlag);
  gxSceneNode::SerialiseData(s);
}

void gxxSplineNode::CloneData(gxSceneNode& target) const {
  gxSceneNode::CloneData(target);
  auto& spline = static_cast<gxxSplineNode&>(target);
  // Copies the path itself, so the clone and this node can change their points independently. The
  // cast above requires the target to be a spline node.
  spline.m_path = m_path ? std::make_unique<gxxSplinePath>(*m_path) : nullptr;
}
