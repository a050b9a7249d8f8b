// Projection matrices from a camera's parameters. Camera space has x right, y up and z as depth; clip w is
// the depth for a perspective view and 1 for a parallel one, and depth maps to 0 at near and 1 at far.
#pragma once

class mlMatrix4x4;

class gxMatrixUtil {
 public:
  // aspect: viewport height over width (times the pixel aspect); the field of view spans the width. Also
  // publishes the tangent of half the field of view for the device.
  static void SetProjectionMatrixPerspective(mlMatrix4x4& m, float nearDistance, float farDistance, float aspect,
                                             float fieldOfViewRadians);
  // The width in scene units spans the picture's width.
  static void SetProjectionMatrixParallel(mlMatrix4x4& m, float nearDistance, float farDistance, float aspect,
                                          float width);
};
