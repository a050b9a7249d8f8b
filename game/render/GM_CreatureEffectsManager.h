// The shared resources of the creature render effects: the render settings of twenty effects compiled into
// device state blocks, two small copies of the screen that refraction-like effects read as textures
// ("Downsampled Screen 1" and "Downsampled Screen 2"), four effect models and the screen projection of the
// current frame.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/scene/GX_SurfaceProperties.h"

class gxRenderSurface;
class gxSceneNode;
class gxTexture;
struct gxVideoObjectAllocationContext;

class gmCreatureEffectsManager {
 public:
  static constexpr int c_effectCount = 21;
  static constexpr int c_modelCount = 4;
  // The model slots.
  static constexpr int c_modelLoResSphere = 0;
  static constexpr int c_modelWarpTunnel = 1;
  static constexpr int c_modelWarpTunnelRing = 2;
  static constexpr int c_modelWarpTunnelCap = 3;

  static void Startup();
  static void Shutdown();
  static gmCreatureEffectsManager* s_instance;

  // Default settings for every effect, depth test on, no state block, no surface; fills the two global
  // stealth-suit parameter blocks with their defaults.
  gmCreatureEffectsManager();
  // The state blocks and both surfaces go back to the render device.
  ~gmCreatureEffectsManager();
  gmCreatureEffectsManager(const gmCreatureEffectsManager&) = delete;
  gmCreatureEffectsManager& operator=(const gmCreatureEffectsManager&) = delete;

  // (Re)makes both surfaces: size x size texture surfaces in the format, the first by the context, the
  // second right after the first.
  void CreateDownsampleSurface(int size, int format, gxVideoObjectAllocationContext& context);
  // The effects' textures (class 7, from "/FXtxtr") and the four effect models (from "/FXModels/").
  void LoadTextures();
  // Compiles each effect's settings into a state block, in the creature texture group's region.
  void CompileStateBlocks();

  // The state block of an effect. One never compiled is fatal, naming the effect.
  void* GetStateBlock(int effect) const;
  void* GetStateBlockOrNull(int effect) const;
  gxSurfaceProperties& GetEffectProperties(int effect) { return m_effectProperties[effect]; }
  bool GetEffectDepthTest(int effect) const { return m_effectDepthTest[effect]; }
  gxRenderSurface* GetDownsampledScreen(int index) const { return m_downsampledScreens[index]; }
  // The texture of the first downsampled screen (null before it is made).
  gxTexture* GetDownsampledScreenTexture() const;
  gxSceneNode* GetModel(int slot) const { return m_models[slot]; }
  // World to the current camera's projected screen, rewritten every frame by the screen-effect behaviour and
  // read by the shaders that sample the screen copy.
  mlMatrix4x4& GetScreenProjection() { return m_screenProjection; }
  const mlMatrix4x4& GetScreenProjection() const { return m_screenProjection; }

 private:
  gxSceneNode* m_models[c_modelCount] = {};
  gxSurfaceProperties m_effectProperties[c_effectCount];
  bool m_effectDepthTest[c_effectCount];
  void* m_effectStateBlocks[c_effectCount] = {};
  gxRenderSurface* m_downsampledScreens[2] = {};
  mlMatrix4x4 m_screenProjection;
};
