// The normalised distances at which promoted trees blend between mesh and sprite, and the range scale; read
// from "EcoAlphaDistances.txt" of the ecosystem's directory.
#pragma once

class pkSerialiser;

class ecoPromotionAlphaDistance {
 public:
  static constexpr int c_version = 2;

  // The "ecoPromotionAlphaDistance" block; "zoomFactorPower" only from version 2.
  void Serialise(pkSerialiser& s);

  float instanceNear0 = -0.05f;
  float instanceNear1 = 0.05f;
  float instanceFar1 = 0.8f;
  float instanceFar0 = 1.0f;
  float sprite0 = 0.6f;
  float sprite1 = 0.8f;
  float scale = 2.0f;
  float zoomFactorPower = 0.5f;
};

extern ecoPromotionAlphaDistance g_promotionAlphaDistance;
