// Debug shapes drawn as 3-D lines in one colour: lines, quads, boxes, circles, spheres and cylinders.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

class gxWireframe {
 public:
  static void SetColor(const gxColor& colour) { s_colour = colour; }
  static const gxColor& GetColor() { return s_colour; }
  static void RenderLine(const mlVector3D& p0, const mlVector3D& p1);
  static void RenderQuad(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c, const mlVector3D& d);
  // The twelve edges of the axis-aligned box centre ± halfSize.
  static void RenderBox(const mlVector3D& centre, const mlVector3D& halfSize);
  // `segments` lines round the circle in the plane of the two axes, and with spokes a line from each point
  // after the first to the centre.
  static void RenderCircle(const mlVector3D& centre, const mlVector3D& axisA, const mlVector3D& axisB, float radius,
                           int segments, bool withSpokes);
  // Circles of latitude from the south pole up, then circles of longitude through the poles.
  static void RenderSphere(const mlVector3D& centre, float radius, int latitudes, int longitudes, int segments);
  // Lines along the sides of a cylinder of length |axis| centred on `centre`, with no rims.
  static void RenderCylinder(const mlVector3D& centre, const mlVector3D& axis, float radius, int segments);

 private:
  static gxColor s_colour;
  static mlVector3D s_pen;
};
