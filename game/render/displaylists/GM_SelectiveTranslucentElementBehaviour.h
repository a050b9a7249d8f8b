// The element behaviour of a mesh with translucent elements among opaque ones: each element is drawn with
// depth writes on or off by its bit in the mask (on for the opaque ones), through the regulated environment.
#pragma once
#include "graphics/scene/GX_MeshElementBehaviour.h"

#include <cstdint>

class gxSceneNode;

class gmSelectiveTranslucentElementBehaviour : public gxMeshElementBehaviour {
 public:
  // Most elements a mesh under this behaviour may have.
  static constexpr int kMaximumElements = 32;

  explicit gmSelectiveTranslucentElementBehaviour(std::uint32_t depthWriteMask = 0) : m_depthWriteMask(depthWriteMask) {}

  // A mesh surface without an element behaviour, some element of which has surface properties blending Alpha,
  // Add or AddAlpha, gets one: depth writes for the elements with surface properties blending otherwise. A
  // mesh without a render behaviour also gets one that turns depth writes back on after it. More than 32
  // elements is fatal.
  static void AttachToNode(gxSceneNode& node);

  // Regulated depth write from the element's bit; the element is drawn.
  bool Render(gxMeshSurface& mesh, gxMeshElement& element, int index) override;
  gxMeshElementBehaviour* Clone() const override;

  std::uint32_t GetDepthWriteMask() const { return m_depthWriteMask; }

 private:
  std::uint32_t m_depthWriteMask;
};
