// A scene node that carries a path: control points in its own space, bounded by the node's sphere and drawn
// as a green line strip. Class name "SplineNode".
#pragma once
#include "graphics/scene/GX_SceneNode.h"

#include <memory>

class gxxSplinePath;

class gxxSplineNode : public gxSceneNode {
 public:
  // No path.
  gxxSplineNode();
  ~gxxSplineNode() override;

  // The cubic curve, 100 vertices per segment (point count - 3 segments); nothing below four points. Drawing
  // switches the path to cubic.
  void Render() override;
  void TransformCoordinates(const mlTransform& transform) override;
  // The bounds from the control points when asked (option 0x8, or 0x80000 with no finite sphere).
  void Optimise(gxSceneOptimiserInfo& info) override;
  // With check 0x1, reports each control point outside the node's sphere.
  void Validate(gxSceneValidationInfo& info) override;
  // The path, then the node data. Reading makes a new path and makes the node draw itself.
  void SerialiseData(pkSerialiser& s) override;
  void CloneData(gxSceneNode& target) const override;

  gxxSplinePath* GetPath() const { return m_path.get(); }
  void SetPath(std::unique_ptr<gxxSplinePath> path);

  static constexpr int kSamplesPerSegment = 100;
  static constexpr unsigned int kLineColour = 0xFF00FF00;

 private:
  std::unique_ptr<gxxSplinePath> m_path;
};

// Registers the spline node with the scene's node factory; linked in by the effect manager's start-up.
class gxxSplineNodeMaker {
 public:
  static gxSceneNode* CreateInstance();
  static void LinkMe();
};
