/*
 * Keeps the trees that are promoted from sprites to meshes, keyed by sprite group and vertex
 * index, and draws them with their undergrowth. CreateInstance adds a tree and Want marks it as
 * still needed; DeleteAllInstances clears the marks and removes the trees that had none. Render
 * first sways, culls and fades each tree into a shared static array, then sorts it and draws from
 * far to near, and last plants undergrowth from near to far. The array points into the instance
 * map, so the map must not change while Render runs.
 */
#include "game/environment/eco/ECO_PromotionList.h"

#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"
#include "game/environment/eco/ECO_Quadtree.h"
#include "game/environment/eco/ECO_SecondaryCollection.h"
#include "game/environment/eco/ECO_SpriteGroup.h"
#include "game/environment/eco/ECO_SpriteGroupDisplayList.h"
#include "game/environment/weather/GM_CheckSinceLastGameTime.h"
#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Shader_ConstantMaterialWithVertexColor.h"
#include "graphics/device/GX_Shader_DualTransformSprite.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

// Squared horizontal distances: 49 is 7 units and 81 is 9 units. In the band between them
// StepNearFade changes no state, so a camera hovering near one limit does not make a tree flicker.
float g_ecoFadeOutTriggerDistanceSquared = 49.0f;
float g_ecoFadeInTriggerDistanceSquared = 81.0f;
gxColor instanceColorFactor(2.0f, 2.0f, 2.0f, 1.0f);
// Counted in calls of DeleteAllInstances that found the tree wanted. Until then the original
// sprite keeps its full size alongside the new instance.
int g_deferSpriteDeletionAge = 2;
int g_ecoFadeFrames = 6;
bool g_ecoFadePromotedSprites = true;
bool enableInstanceScaling = true;
bool enableTreeClipStatus = true;
bool g_ecoMotionEnabled = true;
float g_motionSpringStiffness = 4.0f;
float g_motionScale = 0.005f;
float g_motionDamping = 0.0f;
bool g_renderInstances = true;
bool g_ecoHack_fogFixEnabled = true;
int g_ecoHack_fogDisplayListIndex = -1;
float g_ecoQuadtreeNode_hackBoundingBoxScale = 1.4f;
float g_motionFramePeriod = 0.0f;
float g_ecoHack_lastGameTime = -1.0f;

void ecoPromotionPoolExhausted() {
  qorPlatformOutputDebugString("ecoPromotionList: the instance pool of 800 nodes is exhausted\n");
  qorFatalErrorMinimal();
  // Tells the compiler that control never gets here, so the fatal call above must not return; if
  // it did, the behaviour would be undefined.
  __builtin_unreachable();
}

namespace ecoPromotionListImpl {

// What the first pass of Render works out for one tree and its later passes use. The instance
// pointer leads into the map, so a record is good only until that instance is erased.
struct InstanceToRender {
  float distance;
  float u;
  ecoPromotionList::InstanceInfo* instance;
  std::uint32_t packedColour;
  gxColor colourMultiplier;
  mlMatrix3x4 modelToCamera;
};

InstanceToRender instanceDepthSortingArray[ecoPromotionList::c_maximumInstances];
// Sorting moves these pointers rather than the records, which each hold a matrix and a colour.
InstanceToRender* instanceDepthSortingArrayLookup[ecoPromotionList::c_maximumInstances];

constexpr unsigned int kPartlyOutsideClipStatus = 0x1B00003F;
constexpr unsigned long kGsAlpha1 = 0x42;
constexpr float kNearFadeDistance = 100.0f;

// Drops the fourth column, so it suits only matrices without projection, whose last column is 0,
// 0, 0, 1.
mlMatrix3x4 ToAffine(const mlMatrix4x4& m) {
  return mlMatrix3x4(mlVector3D(m.row0.x, m.row0.y, m.row0.z), mlVector3D(m.row1.x, m.row1.y, m.row1.z),
                     mlVector3D(m.row2.x, m.row2.y, m.row2.z), mlVector3D(m.row3.x, m.row3.y, m.row3.z));
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Every mesh surface of the type's mesh at M, each at its place in the mesh.
void RenderMesh(gxRenderDeviceBase& device, gxSceneNode* mesh, const mlMatrix3x4& m, unsigned int clip) {
  // Each surface gets its own matrix: its place relative to the mesh root, followed by m. The
  // device is left holding the last surface's matrix, so callers must load their own before
  // drawing anything else. A null mesh draws nothing.
  for (gxSceneNode* node = mesh; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(mesh, node, false)) {
    if (dynamic_cast<gxMeshSurface*>(node) == nullptr) continue;
    mlTransform part;
    gxSceneUtil::BuildTransform(part, node, mesh);
    const mlMatrix3x4& p = part.GetMatrix();
    mlMatrix3x4 placed;
    mlMatrixMultiply(placed, m,
                     mlMatrix3x4(mlVector3D(p.row0.x, p.row0.y, p.row0.z), mlVector3D(p.row1.x, p.row1.y, p.row1.z),
                                 mlVector3D(p.row2.x, p.row2.y, p.row2.z), mlVector3D(p.row3.x, p.row3.y, p.row3.z)));
    device.SetTransformModelToCamera(placed, clip);
    node->Render();
  }
}

}  // namespace ecoPromotionListImpl

std::uint32_t ecoPackColour(const gxColor& colour) {
  // Alpha lands in the top byte, where Render reads it back with a shift of 24. The bytes are
  // joined without masks, so channels should be within 0 to 1, as Render ensures by clamping them
  // first.
  return gxColorChannelToTruncatedByte(colour.a) << 24 | gxColorChannelToTruncatedByte(colour.r) << 16 |
         gxColorChannelToTruncatedByte(colour.g) << 8 | gxColorChannelToTruncatedByte(colour.b);
}

void ecoPromotionList::Startup(gxSceneNode* owner, int) {
  m_owner = owner;
  m_instances.clear();
  g_ecoHack_fogDisplayListIndex = -1;
  g_ecoHack_lastGameTime = -1.0f;
}

// Forgets the instances without touching the sprite groups, unlike DeleteAllInstances, which puts
// each sprite back as it removes its tree. The owner is only pointed to, never deleted.
void ecoPromotionList::Shutdown() {
  m_owner = nullptr;
  m_instances.clear();
}

void ecoPromotionList::CreateInstance(const ecoPromotionSourceInfo& source) {
  // Tested before the insertion, so the map cannot grow past the limit here; a tree that finds it
  // full is simply not promoted.
  if (static_cast<int>(m_instances.size()) >= c_maximumInstances) return;
  auto [it, inserted] = m_instances.try_emplace(Key(source.geometrySet, source.vertexIndex));
  // A tree already in the list keeps its age, fade and sway. Its source is not refreshed and it is
  // not marked as wanted, which is the job of Want.
  if (!inserted) return;
  InstanceInfo& instance = it->second;
  instance.flags = kVisible | kWanted;
  instance.age = 0;
  instance.fadeCounter = 0;
  instance.source = source;
  instance.transform = mlTransform();
  instance.transform.SetTranslation(mlVector3D(source.position[0], source.position[1], source.position[2]));
  if (enableInstanceScaling) instance.transform.SetScale(source.spriteScale * instanceScaleFactor);
  instance.motion = ecoInstanceMotion();
}

// A false result means that the tree has no instance and nothing was marked.
bool ecoPromotionList::Want(const ecoSpriteGroup* group, int vertexIndex) {
  const auto it = m_instances.find(Key(group, vertexIndex));
  if (it == m_instances.end()) return false;
  it->second.flags |= kWanted;
  return true;
}

const ecoPromotionList::InstanceInfo* ecoPromotionList::Find(const ecoSpriteGroup* group, int vertexIndex) const {
  const auto it = m_instances.find(Key(group, vertexIndex));
  return it != m_instances.end() ? &it->second : nullptr;
}

// Removes only the trees not marked since the last call; the others lose their mark and stay. A
// tree must therefore be wanted again between two calls to survive the second.
void ecoPromotionList::DeleteAllInstances() {
  for (auto it = m_instances.begin(); it != m_instances.end();) {
    InstanceInfo& instance = it->second;
    ecoSpriteGroup* group = instance.source.geometrySet;
    const int index = instance.source.vertexIndex;
    // The group may be gone or hold fewer sprites than at promotion, so the index is checked
    // before the sprite is touched.
    const bool spriteThere = group != nullptr && index >= 0 && index < group->GetSpriteVertexCount();
    if ((instance.flags & kWanted) != 0) {
      instance.flags &= static_cast<std::uint8_t>(~kWanted);
      // A new tree reaches age 2 on the second call, and its sprite then shrinks to a hundredth,
      // for example from 5 to 0.05. Testing for equality keeps the next call from shrinking it
      // again.
      if (++instance.age == g_deferSpriteDeletionAge && spriteThere) group->GetSprite(index).position[3] *= 0.01f;
      ++it;
      continue;
    }
    if (spriteThere) {
      // The copy taken at promotion brings back the place and the full size, undoing the shrinking
      // above.
      float* p = group->GetSprite(index).position;
      p[0] = instance.source.position[0];
      p[1] = instance.source.position[1];
      p[2] = instance.source.position[2];
      p[3] = instance.source.spriteScale;
    }
    // erase returns the following element, so the iterator must not be advanced as well.
    it = m_instances.erase(it);
  }
}

float ecoPromotionList::FarAlpha(float u) {
  const ecoPromotionAlphaDistance& a = g_promotionAlphaDistance;
  // The limits run downwards, so the mesh fades out with distance. With the defaults, u = 0.9
  // gives (0.9 - 1.0) / (0.8 - 1.0) = 0.5, 0.8 and nearer give 1, and 1.0 and farther give 0. The
  // two limits must differ, since their difference is the divisor.
  return std::clamp((u - a.instanceFar0) / (a.instanceFar1 - a.instanceFar0), 0.0f, 1.0f);
}

float ecoPromotionList::SpriteAlpha(float u) {
  const ecoPromotionAlphaDistance& a = g_promotionAlphaDistance;
  // Rises with distance: with the defaults, u = 0.7 gives 0.5 and 0.8 gives 1. The sprite is thus
  // fully opaque just where the mesh begins to fade, which leaves no gap between them.
  return std::clamp((u - a.sprite0) / (a.sprite1 - a.sprite0), 0.0f, 1.0f);
}

// Fades a tree out when the camera comes close and in again when it leaves; h2 is the squared
// horizontal distance. With 6 frames, the call that starts a fade-out returns 1, the next 5/6, and
// the sixth after the start 0. A tree that has never faded out has neither flag and stays at 1.
float ecoPromotionList::StepNearFade(InstanceInfo& instance, float h2) {
  std::uint8_t& flags = instance.flags;
  const int frames = g_ecoFadeFrames;
  if (h2 < g_ecoFadeOutTriggerDistanceSquared) {
    if ((flags & kFadingOut) == 0) {
      flags = static_cast<std::uint8_t>((flags | kFadingOut) & ~kFadingIn);
      instance.fadeCounter = 0;
    } else if (instance.fadeCounter < frames) {
      ++instance.fadeCounter;
    }
  } else if (h2 > g_ecoFadeInTriggerDistanceSquared) {
    if ((flags & kFadingOut) != 0) {
      flags = static_cast<std::uint8_t>((flags | kFadingIn) & ~kFadingOut);
      instance.fadeCounter = 0;
    } else if ((flags & kFadingIn) != 0) {
      ++instance.fadeCounter;
      // The flag goes one step after the counter reaches the frame count, when the alpha is
      // already 1, so dropping it causes no jump.
      if (instance.fadeCounter > frames) flags &= static_cast<std::uint8_t>(~kFadingIn);
    }
  }
  // With no fade frames the fraction is 1 at once, so a tree vanishes or returns in a single step
  // and nothing is divided by zero.
  const float f = frames > 0 ? static_cast<float>(instance.fadeCounter) / static_cast<float>(frames) : 1.0f;
  if ((flags & kFadingOut) != 0) return std::clamp(1.0f - f, 0.0f, 1.0f);
  if ((flags & kFadingIn) != 0) return std::clamp(f, 0.0f, 1.0f);
  return 1.0f;
}

void ecoPromotionList::StepSway(ecoInstanceMotion& motion, float dt) {
  // The offset moves first and the spring then pulls with the new offset; using the old one would
  // make the swing grow. From offset 1 at rest with dt 0.1 and stiffness 4, the velocity becomes
  // -0.4 and the next offset 0.96.
  motion.swayOffset = motion.swayOffset + motion.swayVelocity * dt;
  motion.swayVelocity = motion.swayVelocity - motion.swayOffset * (g_motionSpringStiffness * dt);
  motion.swayVelocity = motion.swayVelocity * (1.0f - g_motionDamping * dt);
}

void ecoPromotionList::Render() {
  using namespace ecoPromotionListImpl;
  if (!g_renderInstances) return;
  const ecoCollection* collection = ecoCollection::s_instance;
  const ecoQuadtree* quadtree = ecoQuadtree::s_instance;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (collection == nullptr || quadtree == nullptr || device == nullptr) return;
  gxShader_DualTransformSprite::SetSpriteRadiusMax(g_ecoSpriteRadiusMax);
  mlMatrix4x4 view4;
  // The matrix on the device at entry is taken as the view, so the caller must have loaded it with
  // no model transform mixed in.
  device->GetTransform(gxRenderTransformState_ModelToCamera, &view4);
  const mlMatrix3x4 view = ToAffine(view4);
  const mlxFrustum& frustum = quadtree->GetFrustum();
  const mlVector3D camera = frustum.GetTransform().GetTranslation();
  m_rendered = 0;
  m_clipped = 0;
  float step = 0.0f;
  const bool sway = g_ecoMotionEnabled && CheckSinceLastGameTime(g_ecoHack_lastGameTime, step);
  if (sway) g_motionFramePeriod = 0.3f * step;
  const float dt = g_motionFramePeriod;
  const ecoPromotionAlphaDistance& distances = g_promotionAlphaDistance;

  int count = 0;
  for (auto& [key, instance] : m_instances) {
    if (count >= c_maximumInstances) break;
    // Cleared before any test, so that a tree skipped for a disabled or unknown type does not keep
    // last frame's flag.
    instance.flags &= static_cast<std::uint8_t>(~kVisible);
    const int type = instance.source.objectType;
    if (type < 0 || type >= ecoCollection::c_typeCount || !collection->GetType(type).enabled) continue;
    const ecoObjectTypeInfo& info = collection->GetType(type);
    const float s = info.masterScale * info.meshScale;
    mlTransform drawn;
    if (sway) {
      StepSway(instance.motion, dt);
      const mlVector3D& o = instance.motion.swayOffset;
      // Normalising (1, small, small, small) gives a small rotation without trigonometry. A sway
      // offset of 10 along one axis gives 0.05, a turn of about 0.1 radians.
      mlQuaternion q(1.0f, o.x * g_motionScale, o.y * g_motionScale, o.z * g_motionScale);
      q.Normalise();
      drawn = mlTransform(q, info.meshOffset * s, s);
      drawn.TransformSelf(instance.transform);
    } else {
      drawn = instance.transform;
      drawn.SetScale(instance.transform.GetScale() * s);
    }
    instance.motion.world = drawn;
    // The slot is claimed only when count advances at the end of the loop. A tree culled below
    // leaves its half-filled record to be overwritten by the next one.
    InstanceToRender& entry = instanceDepthSortingArray[count];
    mlMatrixMultiply(entry.modelToCamera, view, drawn.GetMatrix());
    instance.flags |= kVisible;
    const mlVector3D t = drawn.GetTranslation();
    const float boxScale = s * instanceScaleFactor;
    const mlxAlignedBox box(t + info.secondaryBox.GetLower() * boxScale, t + info.secondaryBox.GetUpper() * boxScale);
    mlxFrustum::ClipStatus status = mlxFrustum::ClipStatus_All;
    const int test = frustum.Test(box, status);
    if (test == mlxFrustum::kOutside) {
      instance.flags &= static_cast<std::uint8_t>(~kVisible);
      continue;
    }
    if (test == mlxFrustum::kInside) {
      // The result is kept in the flag for the drawing pass, which loads a clip status of 0 for
      // trees wholly inside the frustum.
      instance.flags &= static_cast<std::uint8_t>(~kClipped);
    } else {
      instance.flags |= kClipped;
    }
    const mlVector3D& m3 = entry.modelToCamera.row3;
    // The translation row in camera space is the vector from the camera to the tree, so its length
    // is the distance, height included.
    const float d = std::sqrt(m3 * m3);
    // The distance is normalised so that one set of fade limits fits all types; a larger LOD scale
    // keeps the mesh to a greater range. With both type scales and the detail at 1 and a scale of
    // 2, a range-scaled distance of 1.8 gives 0.9, where FarAlpha is 0.5.
    const float u = d * g_ecoSystem_rangeFactor /
                    (info.lodScale * info.masterScale * distances.scale * g_gxPS2_loadBalancingDetail);
    const float farAlpha = FarAlpha(u);
    const float spriteAlpha = SpriteAlpha(u);
    float nearAlpha = 1.0f;
    if (d < kNearFadeDistance) {
      const float hx = t.x - camera.x, hy = t.y - camera.y;
      // Height is left out, so looking down from above does not count as being far away. The fade
      // advances only in frames where the tree passes the frustum test and is within 100 units.
      nearAlpha = StepNearFade(instance, hx * hx + hy * hy);
    }
    const float alpha = nearAlpha * farAlpha;
    const gxColor source = gxColorFromPacked(instance.source.colour);
    // The tint is clamped because it is packed into bytes. An alpha of 0, forced when sprite
    // fading is off, makes the drawing pass skip the sprite.
    const gxColor tint(Clamp01(source.r), Clamp01(source.g), Clamp01(source.b), g_ecoFadePromotedSprites ? spriteAlpha : 0.0f);
    entry.distance = d;
    entry.u = u;
    entry.instance = &instance;
    entry.packedColour = ecoPackColour(tint);
    entry.colourMultiplier = gxColor(source.r * instanceColorFactor.r, source.g * instanceColorFactor.g,
                                     source.b * instanceColorFactor.b, alpha * instanceColorFactor.a);
    instanceDepthSortingArrayLookup[count] = &entry;
    ++count;
  }
  // Farthest first, as blending needs what lies behind to be drawn already. The undergrowth pass
  // relies on the same order when it walks the array backwards.
  std::sort(instanceDepthSortingArrayLookup, instanceDepthSortingArrayLookup + count,
            [](const InstanceToRender* a, const InstanceToRender* b) { return a->distance > b->distance; });
  gxShader_ConstantMaterialWithVertexColor::SetColorMultiplier(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  // Null when the device's primitive renderer is of another class; the sprites are then left out
  // and the meshes still drawn.
  auto* sprites = dynamic_cast<gxMicrocodePrimitive*>(device->GetPrimitiveRenderer());
  for (int i = 0; i < count; ++i) {
    const InstanceToRender& entry = *instanceDepthSortingArrayLookup[i];
    InstanceInfo& instance = *entry.instance;
    if ((instance.flags & kVisible) == 0) continue;
    const ecoObjectTypeInfo& info = collection->GetType(instance.source.objectType);
    const bool partly = (instance.flags & kClipped) != 0 || !enableTreeClipStatus;
    const unsigned int clip = partly ? kPartlyOutsideClipStatus : 0u;
    if (partly) ++m_clipped;
    // The byte runs from 0 to 255 and is halved for the blend register, because the GS takes 128
    // as 1.0; full opacity becomes 127.
    const std::uint32_t spriteAlpha = entry.packedColour >> 24;
    if (spriteAlpha > 0 && sprites != nullptr) {
      gxShader_ConstantMaterialWithVertexColor::SetColorMultiplier(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
      device->SetRenderState(gxRenderState_TextureBlend, 2);
      device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
      device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
      // The sprite does not write depth, so it cannot hide the mesh of the same tree, drawn right
      // after it.
      device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
      device->SetTexture(0, info.spriteTexture != nullptr ? info.spriteTexture : quadtree->GetTreeTexture());
      // The sprite laid over the frame at a constant opacity of its alpha. Only for the sprite: the device
      // writes the pixel blend's own ALPHA_1 only when the blend changes, so the mesh drawn next and the
      // undergrowth drawn after every tree (both blending by "Alpha" too) would take the sprite's opacity.
      const gxPS2_GSRegisterContext spriteBlend(kGsAlpha1, static_cast<unsigned long>(spriteAlpha / 2) << 32 | 0x64u);
      // Sprite positions are not relative to the tree, so the plain view is loaded here and not
      // the instance's own matrix.
      device->SetTransformModelToCamera(view, clip);
      ecoSpriteGroupInternal_SetSpriteShaderOffsets(&info);
      sprites->PrimitiveStartSpriteSet();
      const float* p = instance.source.position;
      // The vertex alpha is forced to full because the opacity comes from the blend register set
      // above.
      sprites->PrimitiveAddSpriteVertex(p[0], p[1], p[2], entry.packedColour | 0xFF000000u,
                                        instance.source.spriteScale * info.masterScale * ecoSpriteGroup::c_spriteUnits);
      sprites->PrimitiveEndSpriteSet();
      ecoSpriteGroupInternal_SetSpriteShaderOffsets(nullptr);
    }
    gxShader_ConstantMaterialWithVertexColor::SetColorMultiplier(entry.colourMultiplier);
    // A mesh that has faded out completely is skipped; otherwise depth writing is turned on again,
    // as the sprite may have left it off.
    if (entry.colourMultiplier.a > 0.0f && info.mesh != nullptr) {
      device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
      device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
      RenderMesh(*device, info.mesh.get(), entry.modelToCamera, clip);
    }
    ++m_rendered;
  }
  // Puts back what the loop changed: the matrix of the last mesh part, the colour multiplier and
  // the depth options. It comes before the early return below, so the state is restored with or
  // without undergrowth.
  device->SetTransformModelToCamera(view, kPartlyOutsideClipStatus);
  gxShader_ConstantMaterialWithVertexColor::SetColorMultiplier(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  gxShader_DualTransformSprite::SetSpriteRadiusMax(128.0f);
  ecoSecondaryCollection* secondaries = ecoSecondaryCollection::s_instance;
  if (!g_ecoSecondariesEnabled || secondaries == nullptr) return;
  // The undergrowth, nearest trees first, so that the frame's cap drops the farthest.
  const gxCamera* cameraNode = g_currentSceneDisplay != nullptr ? g_currentSceneDisplay->GetCamera() : nullptr;
  const gxViewport* viewport = g_currentSceneDisplay != nullptr ? g_currentSceneDisplay->GetViewport() : nullptr;
  std::unique_ptr<gxCameraSpaceFrustum> cameraFrustum;
  // Without a camera or viewport the pointer stays null, and the layouts are passed that null.
  if (cameraNode != nullptr && viewport != nullptr) cameraFrustum = std::make_unique<gxCameraSpaceFrustum>(*cameraNode, *viewport);
  secondaries->AcquireRenderLists();
  // The total is checked before each tree, so planting stops between trees once the cap is
  // reached.
  for (int i = count - 1; i >= 0 && secondaries->GetTotal() < g_maxSecondaryInstancesTotal; --i) {
    const InstanceToRender& entry = *instanceDepthSortingArrayLookup[i];
    const ecoPromotionSourceInfo& source = entry.instance->source;
    gxColor colour = entry.colourMultiplier;
    // For types other than 9 the half cancels the doubling by instanceColorFactor: a source red of
    // 0.6 becomes 1.2 and then 0.6 again. Alpha was not doubled, so it ends at half the tree's
    // own.
    if (source.objectType != 9) colour = gxColor(colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f, colour.a * 0.5f);
    const mlVector3D at(source.position[0], source.position[1], source.position[2]);
    secondaries->GetLayout(source.objectType, source.groundPlane.GetLayoutIndex())
        .Render(*secondaries, at, source.groundPlane, view, cameraFrustum.get(), colour, entry.u);
  }
  // The layouts above run between acquiring the lists and this call, which needs the lists still
  // held; releasing them has to come last.
  secondaries->RenderInstances();
  secondaries->ReleaseRenderLists();
}
