// The open sea: a scene node that owns the ocean simulation, its two textures and the precompiled grids of
// its detail levels, and draws around the camera a field of patches of the simulated tile, then flat
// background surfaces further out. Its child, the sky plane, adds rings out to the horizon.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneNode.h"

class gxDynamicGrid;
class gxTexturePS2;
class gxxOceanSimulation;
class mlMatrix4x4;
class mlxFrustum;

// Set by the game's level start-up before it creates the water.
extern mlVector3D g_waterPosition;
extern float g_waterAngle;
extern float g_waterScale;
extern bool g_oceanHack_isLevelAircraftCarrier;
extern unsigned int g_oceanAlphaFadeShaderBlock;
// Published by the constructor.
extern gxTexturePS2* g_oceanTexture;
extern gxTexturePS2* g_oceanTexture2;
extern gxxOceanSimulation* g_oceanSimulation;
// Settings.
extern bool g_oceanUpdateEnabled;
extern bool g_useUnifiedOcean;
extern bool g_oceanRenderEnabled;
extern int g_waterRandomise;
extern bool g_waterApplyNewSettings;
extern bool g_waterTransparencyEnabled;
extern int g_waterGridDrawDistance;
extern int g_waterGridDrawDistanceX;
extern float g_waterDrawDistance;
extern int g_waterLodLevel;
extern int g_waterMostDetailedLODToUse;
extern bool g_waterAdaptiveMesh;
extern int g_strideYFactor;
extern float g_gapCoverOffset;
extern float g_waterGapCoverTransitionDistance;
extern float g_waterMipBiasCorrection;
extern bool g_clipWaterAlways;
extern unsigned char g_oceanBufferToggle2;
extern bool g_waterEnableAlphaFade;
extern float g_waterAlphaFadeStart;
extern float g_waterAlphaFadeEnd;
extern bool g_waterBackgroundEnabled;
extern int g_waterBaseCount2;
extern float g_waterBackgroundRadius;
extern float g_waterBackgroundTextureMax;
extern bool g_waterBackgroundTextured;
extern bool g_waterNewBackground;
extern int g_waterNewBackgroundLevelCount;
extern float g_waterNewBackgroundScale;
extern float g_waterNewBackgroundHeight;
extern float g_waterNewBackgroundTextureScale;
extern unsigned int g_newBackgroundColor[3];

class gxxWaterEffect : public gxSceneNode {
 public:
  static constexpr int kLevelCount = 5;

  gxxWaterEffect();
  ~gxxWaterEffect() override;

  // Places the node from the level's settings and advances the ocean.
  void Update() override;
  void Render() override;

  // The ocean's time step for the frame.
  void SetTimeStep(float dt);
  // The world height of the node's origin; the waves are not included.
  float GetAverageLevelInWorldSpace() const;

  gxxOceanSimulation* GetOcean() const { return m_ocean; }
  // The texture drawn this frame, and the other.
  gxTexturePS2* GetTextureA() const { return m_textureA; }
  gxTexturePS2* GetTextureB() const { return m_textureB; }
  // Grid `which` (0 or 1) of a level; level 0 has none.
  gxDynamicGrid* GetGrid(int level, int which) const { return m_grids[level][which]; }

  // The water effect last constructed; null once it is destroyed.
  static gxxWaterEffect* s_instance;

 private:
  void RenderPatches(const mlVector3D& camera, const mlMatrix4x4& modelToCamera, float snappedX, float snappedY,
                     const mlxFrustum& frustum);
  void RenderBackgrounds(const mlVector3D& camera, const mlMatrix4x4& modelToCamera);

  gxTexturePS2* m_textureA;
  gxTexturePS2* m_textureB;
  gxxOceanSimulation* m_ocean;
  gxDynamicGrid* m_grids[kLevelCount][2];
};

// The transparent or the opaque look of the sea: texture brightness, background colours, alpha fade and
// alpha range.
void gxxWater_SetTransparencyEnabled(bool enabled);
// A new test wave and wind from the water's random numbers, and the spectrum computed again from them.
void gxxWater_Randomise();
// m with its translation moved to t (in m's space) and its third row scaled by scaleZ, as the device's
// model-to-camera transform.
void SetModelToClip_LocalTranslationAndScaleZ(const mlMatrix4x4& m, const mlVector3D& t, float scaleZ);
