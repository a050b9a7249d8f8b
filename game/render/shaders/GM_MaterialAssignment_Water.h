// The water family's base: mesh surfaces whose name begins with "NodePrefix" (any, when empty), two wave
// harmonics, an animation speed and a reflectivity; its Update, run just before each water node draws, sets
// the water harmonic sources and the dual-texture colour multiplier.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "game/render/shaders/GM_MaterialAssignment.h"
#include "game/render/GM_WaterHarmonic.h"

class gxMeshSurface;
class gxTexture;

class gmMaterialAssignment_Water : public gmMaterialAssignment {
 public:
  static constexpr unsigned int c_extraSceneNodeAttributes = 0x100000;

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  unsigned int ExtraSceneNodeAttributes() override { return c_extraSceneNodeAttributes; }
  // The harmonics' phases at the game clock's time into the water sources, and the multiplier.
  virtual void Update();

  const qorString& GetNodePrefix() const { return m_nodePrefix; }
  const gmWaterHarmonic& GetHarmonic(int index) const { return index == 0 ? m_harmonic1 : m_harmonic2; }
  float GetAnimationSpeed() const { return m_animationSpeed; }
  float GetReflectivity() const { return m_reflectivity; }

  // A direction in degrees as the unit vector (sin, cos).
  static mlVector2D DirectionVector(float degrees);
  // The game clock's time (0 without one).
  static float GameTime();

 protected:
  // Gives the node a water behaviour for this assignment and the display list, and the block (looked up in
  // the shader group, which is loaded) to every element with a geometry set. Nothing for other nodes.
  void AttachWaterShaders(gxSceneNode& node, int displayList, int shaderGroup, const char* block);

  qorString m_nodePrefix;
  gmWaterHarmonic m_harmonic1;
  gmWaterHarmonic m_harmonic2;
  // The kinds that read neither animate at full speed and reflect fully.
  float m_animationSpeed = 1.0f;
  float m_reflectivity = 1.0f;
};
