// Stateless draws of one flat textured shape each, with whatever texture and render state are current
// (except where a render-state block is passed): an oriented quad, a flip-book frame of a quad, a
// camera-facing square (turned, or a flip-book frame) and a beam from one point to another that turns its
// face to the camera. Colours are packed 0xAARRGGBB. The camera-facing draws read the current rendering
// information and draw nothing without one; nothing is drawn without a render device.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class gmGenericInterfaceReduced_RenderStateBlock;

class gmSimplePrimitives {
 public:
  // A beam is cut into segments of this length, at most c_maxBeamSegments of them.
  static constexpr float c_beamSegmentLength = 5.0f;
  static constexpr int c_maxBeamSegments = 20;

  // The quad in the orientation's local x-y plane round `position`: `vSize` along local x, `uSize` along
  // local y; the texture's u grows toward local -x and v toward local -y.
  static void DrawQuad(const mlVector3D& position, const mlQuaternion& orientation, float uSize, float vSize,
                       unsigned int colour);
  // The same quad showing frame `frame` of a grid of `columns` x `rows` frames, read left to right and top to
  // bottom, with v running the other way. A grid without a column or a row draws nothing.
  static void DrawAnimatedQuad(const mlVector3D& position, const mlQuaternion& orientation, float uSize, float vSize,
                               unsigned int colour, int columns, int rows, int frame);
  // A square 2 x `size` across facing the camera, turned by `angle` in the picture.
  static void DrawRotatedSprite(const mlVector3D& position, float size, float angle, unsigned int colour);
  // An unturned square 2 x `size` across facing the camera, showing one frame of a grid as DrawAnimatedQuad.
  static void DrawLargeAnimatedSprite(const mlVector3D& position, float size, unsigned int colour, int columns,
                                      int rows, int frame);
  // A flat band `radius` either side of the line from `from` to `to`, turned to face the camera: u runs from
  // `uStart` to `uStart` + `uScale` along it, v from 0 to 1 across. A band of no length, or one whose line
  // runs through the camera, has no side to draw and draws nothing.
  static void DrawCylinderSprite(const mlVector3D& from, const mlVector3D& to, float radius, unsigned int colour,
                                 const gmGenericInterfaceReduced_RenderStateBlock* block, float uStart, float uScale);

  // The texture coordinates of a whole quad: (0, 0), (1, 0), (0, 1), (1, 1).
  static const float g_textureCoordArray[4][2];
};
