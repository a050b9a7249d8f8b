// The level's rain: one brush of 42 drops copied as 50 patches at fixed random places inside a cube of the
// rain globals' "CubeSize", the cube tiled over the world. Each frame the patches move by the rain velocity
// (the wind times "Wind Speed Scale", less the current rain's "FallSpeed") and wrap inside the cube; an
// oct-tree walk of nine levels over a volume 512 cubes wide keeps the cube cells inside the view frustum (its
// far distance "DrawDistance"), and each such cell draws the current rain's "ParticleCount" patches offset to
// its corner. The first frame only records the game time; while the game time stands still the patches stay.
#pragma once
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "game/environment/weather/GM_RainNode.h"

class gmRain;

// The rain node while it exists.
extern gmRain* g_rainNode;
// The cells drawn in the last frame.
extern int g_rainNodesDrawn;
// Rebuild the rain's frustum from the current scene display every frame.
extern bool updateViewPosition;
// The fade distance over the draw distance.
extern float fadeDistanceToDrawDistanceRatio;

class gmRain : public gmRainNode {
 public:
  static constexpr int c_patchCount = 50;
  static constexpr int c_dropCount = 42;
  static constexpr int c_octTreeDepth = 9;

  gmRain();
  ~gmRain() override;

  void Render() override;

  void InitialiseRainBrush();
  void InitialiseRainCube();
  // Swaps the start and end arrays, wraps each start into the cube and puts its end one step on.
  void UpdateRainCube(float timeStep, const mlVector3D& velocity);
  void OctTreeCull(int depth, float size, const mlVector3D& corner);

  // The cube wrap of one coordinate: into [0, size).
  static float WrapIntoCube(float value, float size);

  const mlVector4D* GetStartPositions() const { return m_start; }
  const mlVector4D* GetEndPositions() const { return m_end; }
  mlxFrustum& GetFrustum() { return m_frustum; }
  // Marks the frustum as built by hand (tests and tools that set it themselves).
  void SetFrustumBuilt() { m_frustumBuilt = true; }
  float GetLastGameTime() const { return m_lastGameTime; }
  const gxColor& GetRainColour() const { return m_rainColour; }

  static gxMicrocodeClient* s_brush;

 private:
  // The drawing values from the weather's current rain and the rain globals.
  void PushRainData();

  mlVector4D m_positions[2][c_patchCount];
  mlVector4D* m_start = m_positions[0];
  mlVector4D* m_end = m_positions[1];
  mlxFrustum m_frustum;
  float m_lastGameTime = -1.0f;
  // No cell is drawn before the frustum was first built.
  bool m_frustumBuilt = false;
  gxColor m_rainColour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
};
