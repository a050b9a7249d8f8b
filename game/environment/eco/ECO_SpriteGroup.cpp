/*
 * Moves one group's sprites between the file, memory and the screen. Serialise turns each vertex
 * of the stored sprite mesh into a sprite, or builds such a mesh from the sprites to write it.
 * FixSpriteGroups then picks the texture and Optimise packs the tints, both after loading because
 * they work on what was read. Render draws nothing itself: it hands the group to its type's
 * deferred list, and the flush of that list calls DrawSprites with the shader already set up.
 */
#include "game/environment/eco/ECO_SpriteGroup.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_SpriteGroupDisplayList.h"
#include "game/environment/eco/ECO_Version.h"
#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Shader_DualTransformSprite.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"
#include "graphics/scene/GX_VertexSet.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

// Read at each DoWorldSpaceQuadSetup, so a change shows from the next call on.
int g_spriteDrawingMethod = 0;

namespace ecoSpriteGroupImpl {

// Never returns, so callers carry on below a check as if the refused value could not occur.
[[noreturn]] void Refuse(pkSerialiser& s, int groupIndex, const char* what, int value) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "ecoSpriteGroup: %s, sprite group %d: %s (%d)\n", s.FileName().c_str(), groupIndex, what, value));
  qorFatalErrorMinimal();
  __builtin_unreachable();
}

}  // namespace ecoSpriteGroupImpl

// The factor 2 x 0.95 stretches the channel about 0.5: 0.5 becomes 0.05, 0.75 becomes 0.525 and 1
// stays 1, while 0.25 gives -0.425 and clamps to 0. Everything below about 0.474 ends up black.
gxColor ecoSpriteGroup::AdjustColour(const gxColor& stored) {
  auto channel = [](float c) { return std::clamp((c - 0.5f) * 2.0f * 0.95f + 0.05f, 0.0f, 1.0f); };
  return gxColor(channel(stored.r), channel(stored.g), channel(stored.b), 1.0f);
}

// The count and the mesh flag are taken before the vector is moved from. The colours passed in are
// drawn as they are, without AdjustColour, and copied to the stored tint, which is the one
// WriteSpriteMesh puts out.
void ecoSpriteGroup::Set(int objectType, std::vector<ecoSprite> sprites, std::vector<ecoGroundPlane> groundPlanes) {
  m_objectType = objectType;
  m_spriteCount = static_cast<int>(sprites.size());
  m_hasMesh = !sprites.empty();
  m_sprites = std::move(sprites);
  m_spriteColours.clear();
  for (ecoSprite& sprite : m_sprites) sprite.stored = sprite.colour;
  m_groundPlanes = std::move(groundPlanes);
}

// The loaded node lives only for this call; the sprites are copies of its vertices, so nothing may
// keep a pointer into the mesh. On a bad stream the sprites stay empty and Serialise does the rest
// of the clearing.
void ecoSpriteGroup::ReadSpriteMesh(pkSerialiser& s, int groupIndex, int version) {
  using namespace ecoSpriteGroupImpl;
  m_sprites.clear();
  m_spriteColours.clear();
  std::unique_ptr<gxSceneNode> node(gxSceneManager::LoadSceneNode(&s));
  if (!s.Good()) return;
  gxMeshSurface* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(node.get());
  if (mesh == nullptr) Refuse(s, groupIndex, "the sprite mesh is no mesh surface", 0);
  gxVertexSet* set = mesh->GetVertexSet();
  const int count = set != nullptr ? set->GetVertexCount() : 0;
  if (count > c_maximumSprites) Refuse(s, groupIndex, "sprite vertex count", count);
  // Blocks before version 3 carry no sprite count, so there is nothing to compare the vertices
  // with.
  if (version >= 3 && count != m_spriteCount) Refuse(s, groupIndex, "sprite vertices unlike the sprite count", count);
  // The lock below takes a last index, which would be -1 for an empty set.
  if (count == 0) return;
  gxVertexIteratorGroup vertices(*set, gxVertexSet::kAccessRead);
  gxVertexIterator<float> scales;
  set->LockIntensity(gxVertexSet::kAccessRead, 0, count - 1, scales);
  m_sprites.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    ecoSprite& sprite = m_sprites[static_cast<std::size_t>(i)];
    const mlVector3D& p = vertices.position[i];
    sprite.position[0] = p.x;
    sprite.position[1] = p.y;
    sprite.position[2] = p.z;
    // Scale and tint are optional in the mesh: without intensities a sprite has scale 1, without
    // colours it is white, which AdjustColour leaves white.
    sprite.position[3] = scales.IsValid() ? scales[i] : 1.0f;
    sprite.stored = vertices.color.IsValid() ? vertices.color[i] : gxColor(1.0f, 1.0f, 1.0f, 1.0f);
    sprite.colour = AdjustColour(sprite.stored);
  }
  set->Unlock();
}

void ecoSpriteGroup::WriteSpriteMesh(pkSerialiser& s) const {
  // Made afresh from the sprites, as tl_make_eco writes it: the stored tints, not the adjusted ones.
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxVertexSet* set = device != nullptr ? device->CreateVertexSet(static_cast<int>(m_sprites.size()), c_spriteMeshAttributes)
                                       : nullptr;
  gxMeshSurface mesh;
  mesh.SetName(c_spriteMeshName);
  if (set != nullptr) {
    const int count = static_cast<int>(m_sprites.size());
    // An empty group still gets a vertex set and a mesh, but no lock, since the last index would
    // be -1.
    if (count > 0) {
      gxVertexIteratorGroup vertices(*set, gxVertexSet::kAccessWrite);
      gxVertexIterator<float> scales;
      set->LockIntensity(gxVertexSet::kAccessWrite, 0, count - 1, scales);
      for (int i = 0; i < count; ++i) {
        const ecoSprite& sprite = m_sprites[static_cast<std::size_t>(i)];
        vertices.position[i] = mlVector3D(sprite.position[0], sprite.position[1], sprite.position[2]);
        if (scales.IsValid()) scales[i] = sprite.position[3];
        if (vertices.color.IsValid()) vertices.color[i] = sprite.stored;
      }
      set->Unlock();
    }
    // One element without faces: the sprites are the vertices themselves. The mesh takes the face set.
    const gxFaceSet* faces[1] = {new gxFaceSet(gxFaceSet::kTriangleList)};
    mesh.Initialise(set, faces, nullptr, nullptr, 1);
  }
  mesh.Serialise(s);
}

// One path serves both directions, so the order of the calls is the file format. When writing, the
// version is the current one and every version test below passes.
bool ecoSpriteGroup::Serialise(pkSerialiser& s, int groupIndex) {
  using namespace ecoSpriteGroupImpl;
  s.BeginBlock("ecoSpriteGroup", nullptr);
  int version = c_version;
  // The block has already been left when this fails, so EndBlock must not be called here.
  if (!ecoSerialiseBlockVersion(s, c_version, version)) return false;
  // A fresh group read from a version 1 block keeps type -1, which Render turns away.
  if (version >= 2) gxSerialise(s, m_objectType, "objectType:");
  if (version >= 3) gxSerialise(s, m_spriteCount, "spriteCount:");
  // Checked before use, because the count also sets how many ground planes are read below.
  if (m_spriteCount < 0 || m_spriteCount > c_maximumSprites) Refuse(s, groupIndex, "sprite count", m_spriteCount);
  gxSerialise(s, m_hasMesh, "HasMesh:");
  if (m_hasMesh) {
    // The sprite mesh, one vertex per tree: a scene node of class "Mesh".
    if (s.Input()) {
      ReadSpriteMesh(s, groupIndex, version);
    } else {
      WriteSpriteMesh(s);
    }
  } else if (version >= 3 && m_spriteCount != 0) {
    Refuse(s, groupIndex, "sprites without a sprite mesh", m_spriteCount);
  }
  if (version >= 4) {
    // The array holds no count of its own: reading takes m_spriteCount planes, so a group to be
    // written needs exactly one plane per sprite.
    s.BeginBlock("GroundPlaneArray", nullptr);
    if (s.Input()) {
      m_groundPlanes.clear();
      // Testing the stream on each turn stops a cut file at once instead of adding up to 65,535
      // empty planes.
      for (int i = 0; i < m_spriteCount && s.Good(); ++i) {
        ecoGroundPlane plane;
        plane.Serialise(s);
        m_groundPlanes.push_back(plane);
      }
    } else {
      for (ecoGroundPlane& plane : m_groundPlanes) plane.Serialise(s);
    }
    s.EndBlock(pkSerialiser::c_defaultComment);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  if (!s.Good()) {
    // A cut file: what was read cannot be trusted to match the counts.
    m_spriteCount = 0;
    m_sprites.clear();
    m_spriteColours.clear();
    m_groundPlanes.clear();
    return false;
  }
  return true;
}

const char* const ecoSpriteGroup::s_noTreeName = "NOTREE";

// The type's range is tested before it is used to index the collection. The list keeps a bare
// pointer, so the group must stay alive until its list is flushed or cleared.
void ecoSpriteGroup::Render() const {
  const ecoCollection* collection = ecoCollection::s_instance;
  if (!m_hasMesh || m_sprites.empty() || m_objectType < 0 || m_objectType >= ecoCollection::c_typeCount ||
      collection == nullptr || !collection->GetType(m_objectType).enabled)
    return;
  ecoSpriteGroup_AddDeferredMesh(this, m_objectType);
}

// The texture is borrowed from the type. With a null type or no sprite texture the group is not
// hidden, and DrawSprites uses whatever texture is bound at the time.
void ecoSpriteGroup::FixSpriteGroups(const ecoObjectTypeInfo* type) {
  if (!m_hasMesh) return;
  m_texture = type != nullptr ? type->spriteTexture : nullptr;
  m_hidden = m_texture != nullptr && m_texture->GetName() == s_noTreeName;
}

namespace ecoSpriteGroupImpl {

// Shared by Optimise and DrawSprites, so a group looks the same with or without its packed words.
// Alpha is forced here because tints given to Set may carry any alpha.
unsigned int SpriteColourWord(const ecoSprite& sprite) {
  gxColor colour = sprite.colour;
  colour.a = 1.0f;
  return gxColorToPacked(colour);
}

}  // namespace ecoSpriteGroupImpl

// The words are a snapshot. IsOptimised compares only the counts, so a tint changed through
// GetSprite shows after the next call here.
void ecoSpriteGroup::Optimise() {
  m_spriteColours.clear();
  if (!m_hasMesh) return;
  m_spriteColours.reserve(m_sprites.size());
  for (const ecoSprite& sprite : m_sprites) m_spriteColours.push_back(ecoSpriteGroupImpl::SpriteColourWord(sprite));
}

void ecoSpriteGroup::DrawSprites() const {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  // Only this kind of primitive renderer can batch sprites; with any other the group draws
  // nothing.
  auto* sprites = dynamic_cast<gxMicrocodePrimitive*>(device->GetPrimitiveRenderer());
  if (sprites == nullptr) return;
  // Put back at the end, so that a following group without its own texture still finds the
  // caller's one bound.
  const gxTexture* saved = device->GetTexture(0);
  if (m_texture != nullptr) device->SetTexture(0, m_texture);
  sprites->PrimitiveStartSpriteSet();
  const bool optimised = IsOptimised();
  for (std::size_t i = 0; i < m_sprites.size(); ++i) {
    const ecoSprite& sprite = m_sprites[i];
    const unsigned int colour = optimised ? m_spriteColours[i] : ecoSpriteGroupImpl::SpriteColourWord(sprite);
    // A sprite of scale 0.5 goes over with size 16.
    sprites->PrimitiveAddSpriteVertex(sprite.position[0], sprite.position[1], sprite.position[2], colour,
                                      sprite.position[3] * c_spriteUnits);
  }
  sprites->PrimitiveEndSpriteSet();
  if (m_texture != nullptr) device->SetTexture(0, saved);
}

// Only the camera's heading counts, so the chosen row is negated, flattened and brought to length
// 1: (0.48, 0.64, 0.6) gives (-0.6, -0.8).
void ecoSpriteGroup::DoWorldSpaceQuadSetup(const mlMatrix3x4& camera) {
  mlVector3D v = camera.row0;
  // A nearly vertical row leaves too little in x and y for a steady heading; row 2, at right
  // angles to it in a rotation, then lies nearly flat.
  if (std::fabs(v.z) > 0.95f) v = camera.row2;
  float dx = -v.x, dy = -v.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length > 0.0f) {
    dx /= length;
    dy /= length;
  } else {
    // Any fixed heading will do here; it avoids a division by zero.
    dx = 1.0f;
    dy = 0.0f;
  }
  const mlMatrix3x3 turn(mlVector3D(dx, dy, 0.0f), mlVector3D(-dy, dx, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
  // Turned from the constant corners each time, so turns never add up. The matrix leaves z alone
  // and the quads stay upright.
  for (int i = 0; i < 4; ++i) g_shaderQuadOffset[i] = turn.Transform(g_quadOffset[i]);
  gxShader_DualTransformSprite::SetQuadOffsets(g_shaderQuadOffset);
  if (g_spriteDrawingMethod == 0) gxShader_DualTransformSprite::SetDrawQuads(false);
  if (g_spriteDrawingMethod == 1) gxShader_DualTransformSprite::SetDrawQuads(true);
}
