// How far two vertices' attributes may differ and still count as the same vertex.
#pragma once

class gxVertexTolerances {
 public:
  // The defaults of the g_defaultVertexTolerances globals.
  gxVertexTolerances();
  // Everything equal (bone weights up to 3.4028235e37, the rest up to 1.0e18).
  void SetAllToMaximum();

  float position;
  float normal;
  float textureCoordinate;
  float color;
  float boneWeight;
  float tangent;
};

extern float g_defaultVertexTolerancesPosition;
extern float g_defaultVertexTolerancesNormal;
extern float g_defaultVertexTolerancesTextureCoordinate;
extern float g_defaultVertexTolerancesColor;
extern float g_defaultVertexTolerancesBoneWeight;
extern float g_defaultVertexTolerancesTangent;
