/*
 * Draws characters as seen from the light into small textures and works out the matrices that lay
 * those textures over the level. Render restarts the caster count and lets the shadows in use
 * draw; AllocateCaster then fills the next free caster with a capsule for culling, a rendered
 * surface and two projections. The casters share one sub-scene, one camera and one cached light
 * rotation, so they are drawn one after another. Startup has to run before a caster can be drawn,
 * and CaptureTextures before CompileStateBlocks, because the state blocks bind the textures it
 * makes sure exist.
 */
#include "game/render/shadows/GM_ShadowManager.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationPrototype.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/render/displaylists/GM_DisplayListManager.h"
#include "game/render/displaylists/GM_DisplayList_ConstantState.h"
#include "game/render/renderstates/GM_RenderDeviceTransformState.h"
#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/shadows/GM_ShadowScene.h"
#include "game/render/shadows/GM_ShadowSceneNodeProxy.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_VideoMemoryObject.h"
#include "graphics/device/GX_VideoMemoryPartition.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneLighting.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_SurfaceProperties.h"

#include <cmath>

gmShadowManager* gmShadowManager::s_instance = nullptr;

namespace gmShadowManagerImpl {

// Steps of AllocateCaster that can be left out.
bool g_drawActor = true;
bool g_renderSubscene = true;
bool g_buildTransforms = true;
bool g_useBetwixtTransforms = true;

constexpr float kShadowDetail = 0.01f;
// Beyond this much movement in half a frame the second projection is the first.
constexpr float kBetwixtLimit = 10.0f;
// Clears the low 14 bits of the register. The alpha test value 0x330B is below 0x4000, so it fits
// entirely in the cleared part and the bits above keep what they held.
constexpr unsigned long kTest1KeptBits = ~0x3FFFul;

float Length(const mlVector3D& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The sphere the caster's camera frames, in the actor's space: its tree volume, or, where that bounds
// nothing (a figure whose tree volume was left infinite), the node volumes of its tree (of its prototype's
// when it has no tree of its own) gathered into one sphere.
gxBoundingVolume ActorVolume(const anAnimationActor& actor) {
  const gxBoundingVolume& tree = actor.GetBoundingVolumeTree();
  if (tree.IsSphere()) return tree;
  // Starts from an empty volume and walks the tree, root included. Nodes without a sphere are
  // passed over, so if none has one the result is not a sphere either, which is what the caller
  // tests before turning to the prototype.
  const auto gather = [](const gxSceneNode& root) {
    gxBoundingVolume merged(gxBoundingVolumeType_Zero);
    for (const gxSceneNode* node = &root; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(&root, node, false)) {
      gxBoundingVolume volume = node->GetBoundingVolume();
      if (!volume.IsSphere()) continue;
      // Node volumes are relative to their own nodes, so each is moved into the root's space
      // before it is merged; otherwise spheres of different limbs would pile up around one origin.
      mlTransform toRoot;
      gxSceneUtil::BuildTransform(toRoot, node, &root);
      volume.Transform(toRoot);
      merged.Merge(volume);
    }
    return merged;
  };
  gxBoundingVolume merged = gather(actor);
  if (!merged.IsSphere() && actor.GetPrototype() != nullptr) merged = gather(*actor.GetPrototype());
  return merged;
}

// Recurses through the whole subtree, since meshes can hang below nodes that are not meshes
// themselves; the cast skips those nodes but their children are still visited.
void SetDetail(gxSceneNode& node) {
  if (auto* mesh = dynamic_cast<gxMeshSurface*>(&node)) mesh->SetMeshDetailLevelFloat(kShadowDetail);
  for (gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child)) SetDetail(*child);
}

}  // namespace gmShadowManagerImpl

// The axis matrix sends x to z, y to minus x and z to y. The light rotation points the shadow
// camera along its x axis, and this turns that axis into the depth axis z before the projection is
// applied.
gmShadowManager::gmShadowManager()
    : m_surfaceProperties(new gxSurfaceProperties),
      m_lightDirection(0.0f, 0.0f, 0.0f),
      m_axisMatrix(mlVector3D(0, 0, 1), mlVector3D(-1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 0)) {
  s_instance = this;
  gmStaticSceneSplatSources::SetShadowCasters(this);
}

// Both registrations are cleared only if they still point here, so destroying an old manager does
// not unhook one constructed after it.
gmShadowManager::~gmShadowManager() {
  if (s_instance == this) s_instance = nullptr;
  if (gmStaticSceneSplatSources::GetShadowCasters() == this) gmStaticSceneSplatSources::SetShadowCasters(nullptr);
  delete m_surfaceProperties;
}

// The sphere must be in the frustum space AllocateCaster moved the capsule into. The index is used
// unchecked: it has to be below c_casterCount, and from GetCasterCount up it finds a capsule that
// is not part of the current render.
bool gmShadowManager::CapsuleMeetsCameraSpaceSphere(int caster, const mlxSphere& sphere) const {
  return m_casters[caster].cameraCapsule.Intersects(sphere);
}

bool gmShadowManager::CapsuleMeetsWorldSpaceSphere(int caster, const mlxSphere& sphere) const {
  return m_casters[caster].worldCapsule.Intersects(sphere);
}

void gmShadowManager::Startup() {
  // Episode 1 gets -0.9; other episodes, and a start without episode data, get -1.1.
  g_gmShader_BetwixtProjectedShadow_toleranceZ =
      gmMetaGame::GetEpisodeData() != nullptr && gmMetaGame::GetEpisodeData()->GetEpisode() == 1 ? -0.9f : -1.1f;
  // The pool gets its full size here and does not grow later, so pointers handed out by
  // AllocateProjectedShadow stay valid. Running Startup again empties the vector and invalidates
  // them.
  m_projectedShadows.clear();
  m_projectedShadows.reserve(c_projectedShadowCount);
  for (int i = 0; i < c_projectedShadowCount; ++i) m_projectedShadows.emplace_back(nullptr);

  m_shadowScene = new gmShadowScene;
  m_shadowScene->SetName("Shadow Scene");
  m_proxyNode = new gmShadowSceneNodeProxy;
  m_proxyNode->SetParent(m_shadowScene, 0);
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxRenderScheme* scheme = device != nullptr ? device->GetRenderScheme() : nullptr;
  m_shadowScene->SetAllocationContext(
      {scheme != nullptr ? static_cast<gxVideoMemoryObject*>(scheme->GetVideoPartition()) : nullptr, 3, 4});
  m_shadowScene->SetRenderSurfaceType(gxRenderSurfaceType_Texture);
  m_shadowScene->SetRenderSurfaceResolution(gmShadowCaster::c_size, gmShadowCaster::c_size);
  m_shadowScene->SetRenderSurfaceBitDepth(32);
  m_shadowScene->SetBackgroundColor(gxColor(0.0f, 0.0f, 0.0f, 1.0f));
  // With this on, UpdateRenderSurface would fill the alpha channel after PreEndFrame and overwrite
  // the coverage copied there from green.
  m_shadowScene->SetAlphaChannelClear(false);
  m_shadowScene->Camera()->SetFieldOfView(45.0f);
  m_shadowScene->SceneDisplay()->SetMotionContext(-1);

  // Without a shader manager the block keeps the value it already had, at first 0x80000001.
  if (const gmShaderManager* shaders = gmShaderManager::GetInstance())
    m_shaderBlock = shaders->GetShaderBlock(gmShaderGroup_Creatures_Opaque0, "ShadowShader");
  m_surfaceProperties->SetTexture(0, nullptr);
  m_surfaceProperties->SetTexture(1, nullptr);
  m_surfaceProperties->SetMaterial(gxMaterialDefault);
  m_surfaceProperties->GetRenderStateGroup(0).SetTextureClamp(3);

  // The list takes a copy of the surface properties, so they are completed first; later changes to
  // m_surfaceProperties do not reach it.
  m_constantStateList = new gmDisplayList_ConstantState;
  m_constantStateList->SetShaderBlock(m_shaderBlock);
  m_constantStateList->GetSurfaceProperties() = *m_surfaceProperties;
  m_constantStateList->SetSurfaceKey(c_shadowSurfaceKey);
  m_displayListManager = new gmDisplayListManager(m_shadowScene->SceneDisplay(), gmDisplayListManager::Layout_Shadow,
                                                  m_constantStateList);
  for (gmShadowCaster& caster : m_casters) caster.Startup();
  // No real light direction is zero, so the first AllocateCaster after this sees a change and
  // computes the light rotation afresh.
  m_lightDirection = mlVector3D(0.0f, 0.0f, 0.0f);
}

void gmShadowManager::Shutdown() {
  delete m_constantStateList;
  m_constantStateList = nullptr;
  // The display list manager was built on the scene's display, so it goes before the scene.
  delete m_displayListManager;
  m_displayListManager = nullptr;
  delete m_shadowScene;
  m_shadowScene = nullptr;
  m_proxyNode = nullptr;
  for (gmShadowCaster& caster : m_casters) caster.Release();
}

// Hands out the first free entry, or null when all five are taken. The reset flag goes up together
// with the in-use flag, so a new owner does not carry on from the previous owner's position.
gmProjectedShadow* gmShadowManager::AllocateProjectedShadow() {
  for (gmProjectedShadow& shadow : m_projectedShadows) {
    if (shadow.GetFlags() & gmProjectedShadow::c_inUse) continue;
    shadow.SetFlags(shadow.GetFlags() | gmProjectedShadow::c_inUse | gmProjectedShadow::c_resetPosition);
    return &shadow;
  }
  return nullptr;
}

// The entry stays in the pool and may be lent out again at once, so the caller must drop its
// pointer. Null is ignored.
void gmShadowManager::FreeProjectedShadow(gmProjectedShadow* shadow) {
  if (shadow == nullptr) return;
  shadow->SetFlags(static_cast<std::uint8_t>((shadow->GetFlags() & ~gmProjectedShadow::c_inUse) |
                                             gmProjectedShadow::c_resetPosition));
}

void gmShadowManager::Update() {
  for (gmShadow* shadow : m_shadows) shadow->Update();
}

void gmShadowManager::Render() {
  // Casters belong to a single view's render, so the count restarts before any shadow asks for
  // one. Entries early in the pool ask first and can use up both casters before later ones get a
  // turn.
  m_casterCount = 0;
  for (gmShadow* shadow : m_shadows) shadow->Render();
  for (gmProjectedShadow& shadow : m_projectedShadows)
    if (shadow.GetFlags() & gmProjectedShadow::c_inUse) shadow.Render();
}

// Rejects a capsule only when one plane proves it outside: its start lies more than a radius
// behind the plane and its direction does not lead back in. There is no far plane, and a capsule
// that slips past all five tests near a corner may still miss the view; that costs a needless
// render, not a missing shadow.
bool gmShadowManager::ReachesView(const mlxSemiInfiniteCapsule& capsule) {
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  if (info == nullptr) return true;
  const mlVector3D& c = info->GetCameraToWorld().GetTranslation();
  const mlVector3D& f = info->GetCameraAxisX();
  const mlVector3D& s = info->GetCameraAxisY();
  const mlVector3D& u = info->GetCameraAxisZ();
  const float th = info->GetTanHalfFieldOfView();
  const float tv = th * info->GetAspect();
  const auto add = [](const mlVector3D& a, float k, const mlVector3D& b, float m) {
    return mlVector3D(a.x * k + b.x * m, a.y * k + b.y * m, a.z * k + b.z * m);
  };
  // Inward normals of the four side planes, then the near plane's. With a half-angle tangent of 1,
  // a point 10 ahead and 12 along s gives (10 - 12) / 1.414, about -1.41, on the first plane: a
  // capsule of radius 1 heading straight down is rejected, one of radius 2 is kept.
  const mlVector3D normals[] = {add(f, th, s, -1.0f), add(f, th, s, 1.0f), add(f, tv, u, -1.0f), add(f, tv, u, 1.0f),
                                f};
  const mlVector3D& p = capsule.GetStart();
  const mlVector3D& d = capsule.GetDirection();
  for (int i = 0; i < 5; ++i) {
    const mlVector3D& n = normals[i];
    const float length = gmShadowManagerImpl::Length(n);
    if (length <= 0.0f) continue;
    // The side planes pass through the camera itself; the near plane lies the near clip distance
    // ahead, so that distance is taken off for it alone.
    const float distance = (n.x * (p.x - c.x) + n.y * (p.y - c.y) + n.z * (p.z - c.z)) / length -
                           (i == 4 ? info->GetNearClip() : 0.0f);
    // Left undivided by the normal's length, since just its sign matters.
    const float heading = n.x * d.x + n.y * d.y + n.z * d.z;
    if (distance < -capsule.GetRadius() && heading <= 0.0f) return false;
  }
  return true;
}

void gmShadowManager::AllocateCaster(anAnimationActor* actor, const mlVector3D& offset, float intensity) {
  using namespace gmShadowManagerImpl;
  if (m_casterCount == c_casterCount || actor == nullptr) return;
  gmShadowCaster& c = m_casters[m_casterCount];
  gxCamera* camera = m_shadowScene != nullptr ? m_shadowScene->Camera() : nullptr;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxDeviceViewport savedViewport = {};
  if (device != nullptr) device->GetViewport(savedViewport);
  // Claimed ahead of the view test and given back if that fails, so a character out of view does
  // not use up one of the two casters.
  ++m_casterCount;

  // Straight down is the direction used when there is no display, scene or environment to ask for
  // its lighting.
  mlVector3D d(0.0f, 0.0f, -1.0f);
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  if (info != nullptr && info->GetSceneDisplay() != nullptr && info->GetSceneDisplay()->GetScene() != nullptr) {
    if (gxSceneEnvironment* environment = info->GetSceneDisplay()->GetScene()->GetEnvironment()) {
      gxColor colour;
      float ambient = 0.0f, light = 0.0f;
      environment->GetLighting()->GetLightState(d, colour, ambient, light);
    }
  }
  // The rotation depends on the direction alone, so it is kept between casters and frames until
  // the light moves.
  if (d.x != m_lightDirection.x || d.y != m_lightDirection.y || d.z != m_lightDirection.z) {
    m_lightDirection = d;
    m_lightRotation = mlQuaternionFromVectorRotation(mlVector3D(1.0f, 0.0f, 0.0f), d);
  }

  mlTransform actorTransform;
  if (const mlTransform* transform = actor->GetLocalToParentTransform()) actorTransform = *transform;
  gxBoundingVolume sphere = ActorVolume(*actor);
  sphere.Transform(actorTransform);
  const float r = sphere.IsSphere() ? sphere.GetSphereRadius() : 0.0f;
  // The sphere's diameter plus one unit on either side: radius 3 gives a width of 8. The camera
  // sits at the sphere's centre, so the clip range runs from -8 to 8 to take in the half behind it
  // too. A radius of 0 still leaves a usable width of 2.
  const float w = 2.0f * r + 2.0f;
  if (camera != nullptr) {
    camera->SetOrientation(m_lightRotation);
    camera->SetPosition(sphere.GetSphereCentre());
    camera->SetProjectionType(gxCamera::kProjectionParallel);
    camera->SetParallelFrustumWidth(w);
    camera->SetClipRange(-w, w);
  }
  const float l = Length(offset);
  // Runs from the character along the light without end. The radius grows by the offset's length
  // so that the shadow shifted by the second projection is covered as well: radius 3 with offset
  // (0, 3, 4) gives 3 + 5 = 8.
  c.worldCapsule.Set(sphere.GetSphereCentre(), d, r + l);
  // Tested before the surface is made and drawn, so a shadow out of view costs no render; nothing
  // on the device has changed yet that would need putting back.
  if (!ReachesView(c.worldCapsule)) {
    --m_casterCount;
    return;
  }
  c.MakeSurface();
  c.intensity = intensity;
  c.cameraCapsule = c.worldCapsule;
  // Into the space the static-scene lists place their nodes' spheres in: the frustum axes of the view's camera.
  if (info != nullptr) c.cameraCapsule.TransformInSitu(info->GetWorldToCameraFrustumSpace());
  if (m_proxyNode != nullptr) m_proxyNode->actor = g_drawActor ? actor : nullptr;

  // Holds the character's motion still while it is drawn. The flag is set to false at the end, not
  // to its earlier value, so a caller that has frozen interpolation itself would find it running
  // again.
  gxSceneNodeMotionInterpolator::s_freezeInterpolation = true;
  gmRenderDeviceTransformState saved;
  if (device != nullptr) saved.Gather();
  if (g_renderSubscene && m_shadowScene != nullptr && device != nullptr) {
    SetDetail(*actor);
    m_shadowScene->SetCurrentSurface(c.renderSurface);
    // Passes false because the device transforms are saved and restored in this method instead:
    // the shadow camera's projection is still read below, before saved.Apply.
    m_shadowScene->UpdateRenderSurface(false);
  }
  if (g_buildTransforms && camera != nullptr) {
    mlTransform inv;
    gxSceneUtil::BuildLocalToWorldTransform(inv, camera);
    inv.Invert();
    // Camera space to the device's clip space of the shadow render just made (x and y from -1 to 1 across
    // the caster's surface), which the projection shader maps onto the texture.
    const mlMatrix4x4 projection =
        device != nullptr ? g_ps2ProjectionMatrices.camera1ViewToClip : mlMatrix4x4Identity;
    mlMatrix3x4 m;
    // Built from right to left: world to camera by the inverted camera transform, then the axis
    // swap, then the projection to clip space.
    mlMatrixMultiply(m, m_axisMatrix, inv.GetMatrix());
    mlMatrixMultiply(c.projectionMatrix1, projection, mlMatrix4x4(m));
    if (g_useBetwixtTransforms) {
      mlTransform u;
      // A length of exactly 10 already counts as too far. Then the translation stays zero and both
      // projections agree, as they also do for a zero offset.
      if (l < kBetwixtLimit) u.SetTranslation(mlVector3D(-offset.x, -offset.y, -offset.z));
      mlTransform v;
      mlCombineTransform(v, u, inv);
      mlMatrix3x4 m2;
      mlMatrixMultiply(m2, m_axisMatrix, v.GetMatrix());
      mlMatrixMultiply(c.projectionMatrix2, projection, mlMatrix4x4(m2));
    } else {
      // Set even when not wanted, since GetProjection2 would otherwise return a matrix from an
      // earlier render.
      c.projectionMatrix2 = c.projectionMatrix1;
    }
  }
  if (device != nullptr) saved.Apply();
  gxSceneNodeMotionInterpolator::s_freezeInterpolation = false;
  if (device != nullptr) device->SetViewport(savedViewport);
}

// Each surface made becomes the anchor for the next; a failed one is skipped and the chain goes on
// from the last good surface. Call this before CaptureTextures or AllocateCaster, which ask for
// missing surfaces without any placement.
void gmShadowManager::MakeCasterSurfaces(gxRenderSurface* after) {
  for (gmShadowCaster& caster : m_casters) {
    const gxVideoObjectAllocationContext placement{after, gxVideoObjectPlacement_PlaceAfter, 4};
    caster.MakeSurface(after != nullptr ? &placement : nullptr);
    if (caster.renderSurface != nullptr) after = caster.renderSurface;
  }
}

void gmShadowManager::CaptureTextures(gxTextureGroup* group) {
  if (group == nullptr) return;
  // The textures join the group now, or never: a caster without its surface yet makes it here.
  for (gmShadowCaster& caster : m_casters) {
    caster.MakeSurface();
    if (caster.texture != nullptr) group->AddTexture(caster.texture);
  }
}

void gmShadowManager::CompileStateBlocks(gxTextureGroup* group, gxTextureGroupRegion* region) {
  using namespace gmShadowManagerImpl;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr || region == nullptr) return;
  region->BeginStateBlockCompile(group);
  // Both stages get the same states. The stage selector decides which one the following calls
  // change, so it is put back to 0 after the loop.
  for (int stage = 0; stage < 2; ++stage) {
    device->SetRenderState(gxRenderState_TextureStage, stage);
    device->SetRenderState(gxRenderState_PixelBlend, 2);
    device->SetRenderState(gxRenderState_TextureBlend, 0);
    device->SetRenderState(gxRenderState_TextureClamp, 3);
    device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
    device->SetMaterial(gxMaterialDefault);
  }
  device->SetRenderState(gxRenderState_TextureStage, 0);
  SetGSRegister(c_test1Register, (g_ps2GSRegisterArray[c_test1Register] & kTest1KeptBits) | c_test1AlphaTest);
  // All the state but the textures is set before this loop, so the two blocks differ just in the
  // texture they bind, which goes on both stages.
  for (gmShadowCaster& caster : m_casters) {
    device->SetTexture(0, caster.texture);
    device->SetTexture(1, caster.texture);
    caster.stateBlock = device->CreateStateBlock();
    if (caster.stateBlock != nullptr) device->GetStateBlock(caster.stateBlock);
  }
  region->EndStateBlockCompile(nullptr);
}
