// The collision debug drawer of the render device: lines and spheres through the wireframe shapes in their
// one colour, solid quads as four-vertex strips on the device. Registered by the program at start-up.
#pragma once
#include "collision/PL_CollisionDebugDraw.h"

class plCollisionDebugDrawDevice : public plCollisionDebugDraw {
 public:
  void SetColor(const gxColor& colour) override;
  void RenderLine(const mlVector3D& from, const mlVector3D& to) override;
  void RenderSphere(const mlVector3D& centre, float radius, int rings, int segments, int subdivisions) override;
  // Texture coordinates (0, 0), (1, 0), (0, 1), (1, 1) at the four corners.
  void RenderQuad(const mlVector3D* corners, std::uint32_t packedColour) override;
  // State-block mode 0 while solid models draw (restored after unless it was 0 or unset), no texture
  // blending, alpha blending, stage 0 without texture.
  void BeginSolid() override;
  void EndSolid() override;

  // Makes one drawer of this kind the registered one.
  static void Install();
  // Unregisters it when it is the registered one.
  static void Uninstall();

 private:
  int m_savedStateBlockMode = 0;
};
