// The level's snow: a small cloud of point sprites that always surrounds a focus point ahead of the camera.
// One brush of 720 flakes in a ball is drawn 45 times through 45 mesh proxies, three for each of 15 cluster
// nodes; each cluster drifts with the wind and fall speed plus six gusting harmonics, spins slowly and jumps
// whole pattern cells to stay about the focus point. How many clusters show follows the weather's snow
// density; they are switched on or off only as they jump, so no flake pops into view. The whole tree draws in
// display list 23.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneNode.h"

class gxMicrocodeClient;
class gxTexture;
class gmSnowClusterMotion;

// One gusting harmonic of the snow's wind.
struct WindHarmonic {
  WindHarmonic() {}
  mlVector3D direction;
  // Cycles per second.
  float frequency;
  // The component of a cluster's pattern fraction that shifts its phase (0 to 2).
  int axis;
  // 1 or 2.
  int harmonic;
};

inline constexpr int c_windHarmonicCount = 6;
extern WindHarmonic g_windHarmonicArray[c_windHarmonicCount];
extern float g_windHarmonicScaleArray[c_windHarmonicCount];
extern mlVector3D g_windHarmonicAmplitude[c_windHarmonicCount];
// The harmonics' clock.
extern float g_currentTime;
// The focus point, this far ahead of the camera.
extern float g_focusDistance;
extern mlVector3D g_focusPosition;
// The camera of the last render.
extern mlVector3D g_cameraPosition;
extern mlVector3D g_cameraForward;

class gmSnowEffect : public gxSceneNode {
 public:
  static constexpr int c_clusters = 15;
  static constexpr int c_meshesPerCluster = 3;
  static constexpr int c_flakeCount = 720;
  static constexpr int c_displayList = 23;
  static constexpr int c_managedNodeType = 14;

  // The flake texture "fxtxtr/snowflake", the harmonics, the brush and the cluster tree.
  gmSnowEffect();
  // Deletes the brush; the tree goes with the node.
  ~gmSnowEffect() override;

  static gmSnowEffect* s_instance;

  // The frame's update by the game's time step times its simulation time scale.
  void Update() override;
  // The same with a step given.
  void UpdateWithTimeStep(float timeStep);
  // Records the current scene display's camera and sets the sprite shader for the flakes.
  void Render() override;

  void CreateSnow(int clusters, int meshesPerCluster, int flakeCount);
  void UpdateFromWeatherSettings();
  void UpdateWind();

  const mlVector3D& GetVelocity() const { return m_velocity; }
  int GetMeshCount() const { return m_meshCount; }
  int GetShownCount() const { return m_shownCount; }
  void SetShownCount(int count) { m_shownCount = count; }
  int GetTargetCount() const { return m_targetCount; }
  float GetGustAmplitude() const { return m_gustAmplitude; }
  gxMicrocodeClient* GetBrush() const { return m_brush; }
  gxTexture* GetTexture() const { return m_texture; }
  // The cluster of mesh i (in the order they were made).
  gmSnowClusterMotion* GetCluster(int i) const;

 private:
  gxTexture* m_texture = nullptr;
  gxMicrocodeClient* m_brush = nullptr;
  int m_meshCount = 0;
  int m_shownCount = 0;
  int m_targetCount = 0;
  float m_gustAmplitude = 2.0f;
  mlVector3D m_velocity = mlVector3D(0.0f, 0.0f, 0.0f);
};

// A permanent sprite client of `flakeCount` flakes placed by gmStaticSnowflakeDistribution (exponent 1).
gxMicrocodeClient* CreateSpriteBrush(int flakeCount);
