// The collision library's door to debug drawing: lines, spheres and solid quads in world space. The render
// device registers a drawer at start-up; with none registered, debug drawing draws nothing.
#pragma once
#include <cstdint>

class gxColor;
class mlVector3D;

class plCollisionDebugDraw {
 public:
  virtual ~plCollisionDebugDraw();
  // The colour of the lines and spheres that follow.
  virtual void SetColor(const gxColor& colour) = 0;
  virtual void RenderLine(const mlVector3D& from, const mlVector3D& to) = 0;
  // A wire sphere with the given rings, segments and subdivisions.
  virtual void RenderSphere(const mlVector3D& centre, float radius, int rings, int segments, int subdivisions) = 0;
  // One solid four-vertex strip in one packed colour (0xAARRGGBB).
  virtual void RenderQuad(const mlVector3D* corners, std::uint32_t packedColour) = 0;
  // Around the quads of one solid model: the drawer sets up and restores its solid drawing state.
  virtual void BeginSolid() {}
  virtual void EndSolid() {}

  // The registered drawer, or null.
  static plCollisionDebugDraw* s_instance;
};
