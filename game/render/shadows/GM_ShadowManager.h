// Lends up to five projected shadows to the characters that want one and, each view render, draws at most two
// of them (the first in pool order whose capsule reaches the view) into the casters' textures, which the
// static-scene lists project onto the level. It hangs in no scene: the view calls Render before its scene.
#pragma once
#include "game/render/scenes/GM_StaticSceneSplatSources.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/render/shadows/GM_ProjectedShadow.h"
#include "game/render/shadows/GM_ShadowCaster.h"
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class anAnimationActor;
class gmDisplayListManager;
class gmDisplayList_ConstantState;
class gmShadowScene;
class gmShadowSceneNodeProxy;
class gxRenderSurface;
class gxSurfaceProperties;
class gxTextureGroup;
class gxTextureGroupRegion;

// It is also the static-scene lists' source of this frame's casters, registered while it lives.
class gmShadowManager : public gxSceneNode, public gmStaticSceneSplatSources::ShadowCasters {
 public:
  static constexpr int c_projectedShadowCount = 5;
  static constexpr int c_casterCount = 2;
  static constexpr int c_shadowSurfaceKey = 25;
  // The alpha test the shadow pass writes into TEST_1: on, pass at alpha 0x30 or more, colour only on failure.
  static constexpr unsigned long c_test1Register = 0x47;
  static constexpr unsigned long c_test1AlphaTest = 0x330B;

  gmShadowManager();
  ~gmShadowManager() override;

  void Startup();
  void Shutdown();
  void Update() override;
  void Render() override;

  gmProjectedShadow* AllocateProjectedShadow();
  void FreeProjectedShadow(gmProjectedShadow* shadow);
  void AllocateCaster(anAnimationActor* actor, const mlVector3D& offset, float intensity);
  // The casters' surfaces and textures, one after the other, the first after `after` (null: after the last
  // object of the device's partition).
  void MakeCasterSurfaces(gxRenderSurface* after);
  // Adds both casters' textures to the group (the static scene's), making the surfaces of casters that have
  // none yet: the group is captured and the casters' state blocks, which bind the textures, compiled after.
  void CaptureTextures(gxTextureGroup* group);
  void CompileStateBlocks(gxTextureGroup* group, gxTextureGroupRegion* region);

  int GetCasterCount() const override { return m_casterCount; }
  bool CapsuleMeetsCameraSpaceSphere(int caster, const mlxSphere& sphere) const override;
  bool CapsuleMeetsWorldSpaceSphere(int caster, const mlxSphere& sphere) const override;
  void* GetRenderStateBlock(int caster) const override { return m_casters[caster].stateBlock; }
  const mlMatrix4x4& GetProjection1(int caster) const override { return m_casters[caster].projectionMatrix1; }
  const mlMatrix4x4& GetProjection2(int caster) const override { return m_casters[caster].projectionMatrix2; }
  float GetIntensity(int caster) const override { return m_casters[caster].intensity; }
  const gxTexture* GetTexture(int caster) const override { return m_casters[caster].texture; }
  const gmShadowCaster& GetCaster(int i) const { return m_casters[i]; }
  std::vector<gmProjectedShadow>& GetProjectedShadows() { return m_projectedShadows; }
  unsigned int GetShaderBlock() const { return m_shaderBlock; }
  gmShadowScene* GetShadowScene() const { return m_shadowScene; }
  const mlQuaternion& GetLightRotation() const { return m_lightRotation; }

  static gmShadowManager* s_instance;

 private:
  // True when the capsule reaches the inside of the current view's side, top, bottom and near planes.
  static bool ReachesView(const mlxSemiInfiniteCapsule& capsule);

  gmShadowScene* m_shadowScene = nullptr;
  gmDisplayList_ConstantState* m_constantStateList = nullptr;
  gmDisplayListManager* m_displayListManager = nullptr;
  unsigned int m_shaderBlock = 0x80000001u;
  gxSurfaceProperties* m_surfaceProperties;
  std::vector<gmShadow*> m_shadows;
  std::vector<gmProjectedShadow> m_projectedShadows;
  gmShadowCaster m_casters[c_casterCount];
  int m_casterCount = 0;
  mlQuaternion m_lightRotation = mlQuaternionIdentity;
  mlVector3D m_lightDirection;
  mlMatrix3x4 m_axisMatrix;
  gmShadowSceneNodeProxy* m_proxyNode = nullptr;
};
