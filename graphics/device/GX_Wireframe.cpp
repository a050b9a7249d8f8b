/*
 * Draws each shape as a series of RenderLine calls, which hand both end points to gxImmediate3D in
 * the one shared colour. RenderSphere is built from RenderCircle, while boxes, quads and cylinders
 * issue their lines directly. The colour and the circle's pen position are static, so a colour set
 * once holds for later shapes.
 */
#include "graphics/device/GX_Wireframe.h"

#include "foundation/maths/ML_Scalar.h"
#include "graphics/device/GX_Immediate3D.h"

#include <cmath>

gxColor gxWireframe::s_colour(1.0f, 1.0f, 1.0f, 1.0f);
mlVector3D gxWireframe::s_pen(0.0f, 0.0f, 0.0f);

void gxWireframe::RenderLine(const mlVector3D& p0, const mlVector3D& p1) {
  gxImmediate3D::RenderLine(p0, p1, s_colour, s_colour);
}

void gxWireframe::RenderQuad(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c, const mlVector3D& d) {
  RenderLine(a, b);
  RenderLine(b, c);
  RenderLine(c, d);
  RenderLine(d, a);
}

void gxWireframe::RenderBox(const mlVector3D& centre, const mlVector3D& h) {
  auto corner = [&](int i) {
    return mlVector3D(centre.x + ((i & 1) ? h.x : -h.x), centre.y + ((i & 2) ? h.y : -h.y),
                      centre.z + ((i & 4) ? h.z : -h.z));
  };
  // Each edge joins two corners that differ in one axis bit.
  for (int i = 0; i < 8; ++i) {
    // The bit runs through 1, 2 and 4, and the test draws an edge just from its lower end. Corner
    // 0 draws to 1, 2 and 4, corner 7 draws nothing, and the total is twelve.
    for (int bit = 1; bit < 8; bit <<= 1) {
      if ((i & bit) == 0) RenderLine(corner(i), corner(i | bit));
    }
  }
}

// Steps through n + 1 points, because the last one repeats the first angle and closes the ring.
// With n = 4 the angles are 0, 90, 180, 270 and 360 degrees, normalised before the fast sine. The
// first point only places the pen.
void gxWireframe::RenderCircle(const mlVector3D& c, const mlVector3D& axisA, const mlVector3D& axisB, float r, int n,
                               bool withSpokes) {
  if (n <= 0) return;
  for (int i = 0; i <= n; ++i) {
    float angle = mlTwoPi * static_cast<float>(i) / static_cast<float>(n);
    angle = mlAngleNormalise(angle);
    float sine = 0.0f;
    float cosine = 0.0f;
    mlSinCosFast(angle, &sine, &cosine);
    const mlVector3D p = c + r * (axisA * cosine + axisB * sine);
    if (i > 0) {
      RenderLine(s_pen, p);
      if (withSpokes) RenderLine(p, c);
    }
    s_pen = p;
  }
}

// With four latitudes phi is -90, -45, 0 and 45 degrees, so the first circle has almost no radius
// and the north pole gets none. Longitudes span half a turn, since one circle covers both sides.
void gxWireframe::RenderSphere(const mlVector3D& c, float r, int latitudes, int longitudes, int segments) {
  for (int i = 0; i < latitudes; ++i) {
    const float phi = mlPi * static_cast<float>(i) / static_cast<float>(latitudes) - mlPi / 2.0f;
    RenderCircle(c + mlVectorZ * (r * std::sin(phi)), mlVectorX, mlVectorY, r * std::cos(phi), segments, false);
  }
  for (int i = 0; i < longitudes; ++i) {
    const float theta = mlPi * static_cast<float>(i) / static_cast<float>(longitudes) - mlPi;
    RenderCircle(c, mlVectorX * std::cos(theta) + mlVectorY * std::sin(theta), mlVectorZ, r, segments, false);
  }
}

void gxWireframe::RenderCylinder(const mlVector3D& c, const mlVector3D& axis, float r, int n) {
  if (n <= 0) return;
  mlVector3D u = mlVectorCross(axis, mlVectorX);
  // An axis parallel to X gives a zero cross product, so Y serves as the helper direction instead.
  if (!u.NormaliseSafe()) {
    u = mlVectorCross(axis, mlVectorY);
    u.NormaliseSafe();
  }
  mlVector3D v = mlVectorCross(u, axis);
  v.NormaliseSafe();
  u *= r;
  v *= r;
  const mlVector3D top = c + axis * 0.5f;
  const mlVector3D bottom = c - axis * 0.5f;
  for (int i = 0; i < n; ++i) {
    // The fast sine holds only on [-pi, pi].
    const float theta = mlAngleNormalise(mlTwoPi * static_cast<float>(i) / static_cast<float>(n));
    const mlVector3D d = v * mlCosFast(theta) + u * mlSinFast(theta);
    RenderLine(top, top + d);
    RenderLine(top + d, bottom + d);
    RenderLine(bottom + d, bottom);
  }
}
