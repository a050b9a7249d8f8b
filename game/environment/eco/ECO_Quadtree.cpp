#include "game/environment/eco/ECO_Quadtree.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_ScratchPad.h"
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"
#include "game/environment/eco/ECO_Rectangle.h"
#include "game/environment/eco/ECO_Version.h"
#include "graphics/scene/GX_Serialise.h"

#include <cmath>
#include <cstdint>

float g_densityMapWorldRadius = 4000.0f;
float g_ecoSystemCameraFOVBias = 2.0f;
float g_ecoSystemMinimumTanHalfFOV = 0.2f;
bool g_ecoSystemUseCameraFOV = true;
bool g_ecoUseCheapZoom = true;
bool g_ecoQuadtree_QueryOnScratchPad = true;
bool g_ecoSystemEnabled = true;
bool g_ecoRenderQuadtreeSprites = true;
bool g_ecoSystemEnableSprites = true;
bool g_ecoSystemRenderPromotedInstances = true;
float g_ecoSystem_rangeFactor = 1.0f;
float instanceScaleFactor = 0.065f;

ecoQuadtree* ecoQuadtree::s_instance = nullptr;

namespace ecoQuadtreeImpl {

alignas(16) float s_ecoQuadtreeQueryPositionArray[ecoQuadtree::c_queryBufferSize][4];

[[noreturn]] void Refuse(pkSerialiser& s, const char* what, int value) {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("ecoQuadtree: %s: %s (%d)\n", s.FileName().c_str(), what, value));
  qorFatalErrorMinimal();
  __builtin_unreachable();
}

}  // namespace ecoQuadtreeImpl

float ecoInternal_GetRangeFactorFromCameraFOV(float tanHalfFov) {
  float f = tanHalfFov * g_ecoSystemCameraFOVBias;
  if (g_ecoUseCheapZoom) f = std::pow(f, g_promotionAlphaDistance.zoomFactorPower);
  if (!(f >= g_ecoSystemMinimumTanHalfFOV)) f = g_ecoSystemMinimumTanHalfFOV;
  return g_ecoSystemUseCameraFOV ? f : 1.0f;
}

ecoQuadtree::ecoQuadtree() {
  s_instance = this;
  SetFlags(GetFlags() | 0x1 | 0x2);
  m_queryBuffer = ecoQuadtreeImpl::s_ecoQuadtreeQueryPositionArray;
}

ecoQuadtree::~ecoQuadtree() {
  if (s_instance == this) s_instance = nullptr;
}

void ecoQuadtree::Setup(const mlVector2D& centre, float radius, int depth, const float* thresholds) {
  m_centre = centre;
  m_worldRadius = radius;
  m_thresholds.assign(thresholds, thresholds + (depth > 0 ? depth : 0));
  m_root = std::make_unique<ecoQuadtreeNode>(centre, radius);
  m_depth = depth;
  m_spriteGroups.clear();
  m_spriteGroups.emplace_back(nullptr);
  m_worldBox.Set(mlVector3D(centre.x - radius, centre.y - radius, 0.0f),
                 mlVector3D(centre.x + radius, centre.y + radius, 0.0f));
}

ecoSpriteGroup* ecoQuadtree::GetSpriteGroup(int index) const {
  if (index <= 0 || index >= static_cast<int>(m_spriteGroups.size())) return nullptr;
  return m_spriteGroups[static_cast<std::size_t>(index)].get();
}

int ecoQuadtree::AddSpriteGroup(std::unique_ptr<ecoSpriteGroup> group) {
  if (m_spriteGroups.empty()) m_spriteGroups.emplace_back(nullptr);
  m_spriteGroups.push_back(std::move(group));
  return static_cast<int>(m_spriteGroups.size()) - 1;
}

bool ecoQuadtree::Serialise(pkSerialiser& s) {
  using namespace ecoQuadtreeImpl;
  s.BeginBlock("ecoQuadtree", nullptr);
  int version = c_version;
  if (!ecoSerialiseBlockVersion(s, c_version, version)) return false;
  if (version < c_version) Refuse(s, "quadtree version below 2", version);
  int depth = 0;
  gxSerialise(s, depth, "Depth:");
  // Each level of depth halves the nodes; a depth past the float's halvings or a negative one is damage.
  if (depth < 0 || depth > 64) Refuse(s, "depth", depth);
  m_depth = depth;
  m_thresholds.assign(static_cast<std::size_t>(depth), 0.0f);
  s.TextFormatting("Thresholds: [ ");
  for (float& threshold : m_thresholds) s.Serialise(threshold);
  s.TextFormatting("]");
  s.TextNewLine();
  s.TextLabel("Centre:");
  gxSerialise(s, m_centre);
  gxSerialise(s, m_worldRadius, "World_Radius:");
  gxSerialise(s, m_boundingBoxOverlap, "Bounding_Box_Overlap:");
  int groupCount = 0;
  gxSerialise(s, groupCount, "SpriteGroupCount:");
  if (m_spriteGroups.size() > 1) Refuse(s, "sprite groups held before reading", static_cast<int>(m_spriteGroups.size()));
  if (groupCount < 1 || groupCount > 0xFFFF) Refuse(s, "sprite group count", groupCount);
  m_spriteGroups.clear();
  m_spriteGroups.emplace_back(nullptr);
  s.BeginBlock("ecoSpriteGroupArray", nullptr);
  for (int i = 1; i < groupCount && s.Good(); ++i) {
    auto group = std::make_unique<ecoSpriteGroup>();
    group->Serialise(s, i);
    m_spriteGroups.push_back(std::move(group));
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  m_root = std::make_unique<ecoQuadtreeNode>(m_centre, m_worldRadius);
  m_worldBox.Set(mlVector3D(m_centre.x - m_worldRadius, m_centre.y - m_worldRadius, 0.0f),
                 mlVector3D(m_centre.x + m_worldRadius, m_centre.y + m_worldRadius, 0.0f));
  const bool rootRead = s.Good() && m_root->Serialise(s, *this, nullptr, "root");
  s.EndBlock(pkSerialiser::c_defaultComment);
  return rootRead && s.Good();
}

template <class Volume>
void ecoQuadtree::RunQuery(ecoVisitor* visitor, const Volume& volume) const {
  if (m_root == nullptr || visitor == nullptr) return;
  void* block = nullptr;
  if (g_ecoQuadtree_QueryOnScratchPad && qorScratchPad::s_alloc != nullptr) {
    block = qorScratchPad::s_alloc->Allocate(sizeof(float[c_queryBufferSize][4]) + 16);
    if (block != nullptr) {
      const auto address = (reinterpret_cast<std::uintptr_t>(block) + 15) & ~static_cast<std::uintptr_t>(15);
      m_queryBuffer = reinterpret_cast<float(*)[4]>(address);
    }
  }
  m_root->Query(visitor, volume, nullptr, *this);
  if (block != nullptr) qorScratchPad::s_alloc->Deallocate(block);
  m_queryBuffer = ecoQuadtreeImpl::s_ecoQuadtreeQueryPositionArray;
}

void ecoQuadtree::Query(ecoVisitor* visitor, const mlxFrustum& frustum) const { RunQuery(visitor, frustum); }
void ecoQuadtree::Query(ecoVisitor* visitor, const ecoRectangle& rectangle) const { RunQuery(visitor, rectangle); }
void ecoQuadtree::Query(ecoVisitor* visitor, const mlxSphere& sphere) const { RunQuery(visitor, sphere); }

void ecoQuadtree::FixSpriteGroups() {}

void ecoQuadtree::FixVertexIterators() {
  if (m_root != nullptr) m_root->FixVertexIterators(nullptr);
}
