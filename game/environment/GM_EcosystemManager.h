// The game side of the level's vegetation: at level start it creates the vegetation collection (a forest, or
// the planet globe on a level with planetary gravity) when the level's visual environment has an ecosystem,
// hangs it in the scene tree under a container node, and makes the grass renderer when the level uses the
// grass shader. It keeps the grass types that material assignments register, owns the tree shadows' texture
// (drawn top-down around the camera every frame and projected onto the ground), and drives the primary
// fade of the promoted trees near the camera while the player looks about.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/support/QOR_String.h"
#include "game/environment/GM_GrassParameters.h"
#include "game/render/scenes/GM_StaticSceneSplatSources.h"
#include "game/render/scenes/GM_SubSceneBasic.h"

#include <cstdint>
#include <vector>

class ecoCollection;
class gmEcoContainer;
class gmGrassRenderer;
class gmProjectedSpriteManager;
class gxGSMemSlot;
class gxRenderScheme;
class gxRenderSurface;
class gxSceneNode;
class gxTexture;
class gxTexturePS2;
class gxTextureGroup;
class gxTextureGroupRegion;

class gmEcosystemManager : public gmStaticSceneSplatSources::Ecosystem {
 public:
  static gmEcosystemManager* s_instance;

  // "EcoSystem/", "EcoCollectionPS2.gbin", "EcoCollection.gbin", "EcoGlobePS2.gbin", "EcoGlobe.gbin".
  static const char* const c_directoryName_EcoSystem;
  static const char* const c_fileName_EcoCollectionPS2;
  static const char* const c_fileName_EcoCollectionGeneric;
  static const char* const c_fileName_EcoGlobePS2;
  static const char* const c_fileName_EcoGlobeGeneric;

  // The scene tree's partitions and the display lists of the vegetation.
  static constexpr int c_ecosystemPartition = 3;
  static constexpr int c_globePartition = 4;
  static constexpr int c_grassPartition = 5;
  static constexpr int c_ecosystemDisplayList = 19;
  static constexpr int c_globeDisplayList = 20;
  // The texture archive's classes: the vegetation's own textures, and the grass sprites'.
  static constexpr int c_ecosystemTextureClass = 8;
  static constexpr int c_grassTextureClass = 6;
  // The primary fade's step towards its end each frame, and how near the end it stops.
  static constexpr float c_fadeRate = 0.1f;
  static constexpr float c_fadeEndTolerance = 0.005f;

  // The tree shadows: the texture's side, the disc's radius and how far its centre lies ahead of the
  // camera beyond it, the tree sprite's size, and the shadow camera's height above the disc.
  static constexpr int c_shadowTextureSize = 256;
  static constexpr float c_shadowRadius = 150.0f;
  static constexpr float c_shadowOffset = -10.0f;
  static constexpr float c_shadowSpriteSize = 80.0f;
  static constexpr float c_shadowCameraHeight = 100.0f;
  static constexpr int c_paletteSize = 256;

  // Reads "enableEcoSystemShadow" and "worldShadowsFadeLevel" from the game configuration, registers as the
  // instance and as the static-scene lists' ecosystem.
  gmEcosystemManager();
  ~gmEcosystemManager() override;
  gmEcosystemManager(const gmEcosystemManager&) = delete;
  gmEcosystemManager& operator=(const gmEcosystemManager&) = delete;

  // False when the collection's or the globe's configuration cannot be loaded.
  bool Startup();
  void Shutdown();

  ecoCollection* GetCollection() const { return m_collection; }
  gxSceneNode* GetContainer() const;
  gmGrassRenderer* GetGrassRenderer() const { return m_grassRenderer; }
  // 0 without a collection, 1 with a forest (its quadtree), 2 otherwise (the globe).
  int GetEcosystemMode() const;
  // Lends a collection (the level's own comes from Startup).
  void SetCollection(ecoCollection* collection) { m_collection = collection; }

  // Registers a grass type: the parameters with the sprite texture of that name from "EcoTextures" (class 6;
  // null when the archive does not hold it). Returns the new type's index.
  int AddGrassType(const qorString& textureName, const gmGrassParameters& parameters);
  int GetGrassTypeCount() const override { return static_cast<int>(m_grassTypes.size()); }
  const gmGrassParameters& GetGrassType(int index) const override { return m_grassTypes[static_cast<std::size_t>(index)]; }

  // The primary fade of the promotion's near distances: Disable fades them to zero (the look mode starts),
  // Enable back to their start-up values (the look or turret mode ends); Update steps a fade under way.
  void EnablePrimaryFade();
  void DisablePrimaryFade();
  void UpdatePrimaryFade();
  bool IsFadeActive() const { return m_fadeActive; }
  float GetSavedNear0() const { return m_savedNear0; }
  float GetSavedNear1() const { return m_savedNear1; }

  // Called by the level model's scene post-processing, in this order, with the level's texture group and
  // region; both do nothing on a globe level. The capture comes before the level's group is resolved: the
  // shadow surfaces are made then (after the shadow casters'), and their 8-bit views, the tree-shadow sprite
  // and the projected sprites' textures join the group.
  void CaptureTextures(gxTextureGroup* levelGroup);
  void CompileStateBlocks(gxTextureGroup* levelGroup, gxTextureGroupRegion* levelRegion);

  // The tree shadows. Nothing of them without "enableEcoSystemShadow".
  void SetupShadowScene();
  // The disc ahead of view 0's camera, snapped to whole texels, and its projection.
  void UpdateShadowProjection();
  // The trees, the creatures' circle shadows, the fade and the scorches into the current arrangement's
  // surface, whose green then becomes its alpha.
  void RenderShadowTexture();
  // The palette of the shadow texture for a shadow colour (each channel 0 to 1).
  static void BuildShadowPalette(std::uint32_t* out, float red, float green, float blue);
  // The shadow sphere's centre for a point d ahead of the camera, snapped to whole texels in x and y.
  static mlVector3D SnapToTexels(const mlVector3D& centre, float radius, int textureSize);

  // What the static-scene lists read.
  bool ShadowsEnabled() const override { return m_shadowsEnabled; }
  mlxSphere GetShadowSphere() const override { return m_shadowSphere; }
  const mlMatrix4x4& GetShadowProjection() const override { return m_shadowProjection; }
  void* GetShadowRenderStateBlock() const override;
  const gxTexture* GetShadowTexture() const override;
  float GetGroundMistOpacity() const override;
  float GetGroundMistAnimationSpeed() const override;
  mlVector3D GetGroundMistTravel() const override;

  // The shadow resources, for the tests and the bench.
  float GetShadowFadeLevel() const { return m_shadowFadeLevel; }
  float GetShadowRadius() const { return m_shadowRadius; }
  const std::uint32_t* GetShadowPalette() const { return m_shadowPalette; }
  gxRenderSurface* GetShadowSurface(int arrangement) const { return m_shadowSurfaces[arrangement]; }
  gxTexturePS2* GetShadowTextureOf(int arrangement) const { return m_shadowTextures[arrangement]; }
  gxTexture* GetTreeShadowTexture() const { return m_treeShadowTexture; }
  gmSubSceneBasic& GetShadowSubScene() { return m_shadowSubScene; }
  // The arrangement of the device's render scheme in force (0 without a supersampling scheme).
  int CurrentArrangement() const;

  // The ecosystem directory of the current episode: "/" + its directory + "EcoSystem/".
  static qorString EcosystemDirectory();

 private:
  // The forest's debug line: its trees, sprite groups, enabled and colliding types.
  void Report(const qorString& directory) const;
  bool StartupCollection(bool globe);
  // The palette and the memory slot records (at start-up).
  void MakeShadowResources();
  // The two surfaces and their 8-bit views (when the level's textures are captured).
  void MakeShadowSurfaces();

  gmEcoContainer* m_container = nullptr;
  ecoCollection* m_collection = nullptr;
  std::vector<gmGrassParameters> m_grassTypes;
  bool m_shadowsEnabled = false;
  float m_shadowRadius = 0.0f;
  float m_shadowOffset = 0.0f;
  float m_shadowFadeLevel = 0.0f;
  int m_shadowTextureSize = c_shadowTextureSize;
  gxRenderScheme* m_renderScheme = nullptr;
  gxRenderSurface* m_shadowSurfaces[2] = {nullptr, nullptr};
  gxTexturePS2* m_shadowTextures[2] = {nullptr, nullptr};
  gxGSMemSlot* m_shadowMemSlots[2] = {nullptr, nullptr};
  void* m_shadowStateBlocks[2] = {nullptr, nullptr};
  gmSubSceneBasic m_shadowSubScene;
  gxTexture* m_treeShadowTexture = nullptr;
  mlxSphere m_shadowSphere;
  mlMatrix4x4 m_shadowProjection;
  bool m_snapToTexels = false;
  bool m_fadeOut = false;
  bool m_fadeActive = false;
  float m_savedNear0 = 0.0f;
  float m_savedNear1 = 0.0f;
  gmProjectedSpriteManager* m_projectedSpriteManager = nullptr;
  std::uint32_t m_shadowPalette[c_paletteSize] = {};
  gmGrassRenderer* m_grassRenderer = nullptr;
  gxSceneNode* m_shadowNode = nullptr;
  // Set while the collection has no scene tree to own it (tests).
  bool m_ownsCollection = false;
  bool m_ownsGrassRenderer = false;
};

// Creates the manager and runs its start-up; on failure the manager is gone again, the vegetation library is
// shut down and false comes back.
bool gmEcosystemManager_Startup();
void gmEcosystemManager_Shutdown();
