/*
 * Loads, prepares and draws the secondary objects laid out around a primary one, batched by mesh
 * type. Serialise reads the layouts and then the types; InitialiseRenderLists must follow, since
 * it sizes the queues from the types. A layout's Render turns its instances into camera-space
 * matrices for Queue, which draws a type as soon as its batch is full, and RenderInstances draws
 * what remains. ResetRenderLists empties the queues and reopens the total limit, which drawing
 * alone does not do.
 */
#include "game/environment/eco/ECO_SecondaryCollection.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/environment/eco/ECO_GroundPlane.h"
#include "graphics/scene/GX_BoundingBox.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_Visitor.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_VisitorApplyPixelBlend.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"
#include "graphics/scene/GX_VisitorForEachVertex.h"
#include "graphics/scene/GX_VisitorForEachVertexSet.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Shader_ConstantMaterialWithVertexColor.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <algorithm>
#include <bit>
#include <cmath>

int g_maxSecondaryInstancesTotal = 1000;
bool g_ecoSecondariesEnabled = true;
ecoSecondaryCollection* ecoSecondaryCollection::s_instance = nullptr;

namespace ecoSecondaryCollectionImpl {

constexpr float kFullUntil = 0.25f;
// The boost is applied before clamping and outweighs the stagger: at 1.3 even the last instance
// keeps more than 1.3 - 0.3 = 1.0 and is drawn at full strength.
constexpr float kBoost = 1.3f;
constexpr float kStagger = 0.3f;

// The clip flags and the colour travel in the matrix's spare floats as raw bits, so they must be
// read back with the same bit cast; a numeric conversion would give other values.
unsigned int ClipOf(const mlMatrix3x4& m) { return std::bit_cast<unsigned int>(m.row0.spare); }
std::uint32_t ColourOf(const mlMatrix3x4& m) { return std::bit_cast<std::uint32_t>(m.row1.spare); }

gxColor Unpack(std::uint32_t c) {
  return gxColor(static_cast<float>(c >> 16 & 0xFF) / 255.0f, static_cast<float>(c >> 8 & 0xFF) / 255.0f,
                 static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>(c >> 24) / 255.0f);
}

// Layouts per tree type and secondary types: a file's count past these is damage.
constexpr int kMaximumLayouts = 16;
constexpr int kMaximumTypes = 256;
constexpr int kMaximumInstances = 4096;

[[noreturn]] void Refuse(pkSerialiser& s, const char* what, int value) {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("ecoSecondaryCollection: %s: %s (%d)\n", s.FileName().c_str(), what, value));
  qorFatalErrorMinimal();
  __builtin_unreachable();
}

// Grows the target type's box over every vertex it is shown.
class gxVisitor_BuildAlignedBox : public gxVisitor_Vertex {
 public:
  explicit gxVisitor_BuildAlignedBox(ecoSecondaryObjectType& type) : m_type(type) {}
  void Visit(mlVector3D& position, mlVector3D&, gxColor&, mlVector2D&, float) const override {
    // The first vertex replaces whatever box the type held, so old bounds cannot widen the new
    // one.
    if (!m_started) {
      m_type.boundingBoxMin = position;
      m_type.boundingBoxMax = position;
      m_started = true;
      return;
    }
    mlxAlignedBox box(m_type.boundingBoxMin, m_type.boundingBoxMax);
    box.Set(m_type.boundingBoxMin, m_type.boundingBoxMax);
    box.Extend(position);
    m_type.boundingBoxMin = box.GetLower();
    m_type.boundingBoxMax = box.GetUpper();
  }

 private:
  ecoSecondaryObjectType& m_type;
  mutable bool m_started = false;

 public:
  bool Started() const { return m_started; }
};

}  // namespace ecoSecondaryCollectionImpl

void ecoSecondaryObjectLayout::Serialise(pkSerialiser& s) {
  using namespace ecoSecondaryCollectionImpl;
  s.BeginBlock("ecoSecondaryObjectLayout", nullptr);
  gxSerialise(s, name, "Name");
  gxSerialise(s, radius, "Radius");
  int count = static_cast<int>(instances.size());
  gxSerialise(s, count, "NumInstances");
  if (count < 0 || count > kMaximumInstances) Refuse(s, "layout instance count", count);
  if (s.Input()) instances.assign(static_cast<std::size_t>(count), ecoSecondaryObjectInstance{});
  for (ecoSecondaryObjectInstance& instance : instances) {
    s.Serialise(instance.objectType).Serialise(instance.xOffset).Serialise(instance.yOffset).Serialise(instance.scale);
    s.TextNewLine();
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
}

// Does nothing for a type without a mesh. Otherwise the visitors are nested from the inside out,
// each handing what it finds to the one built before it: surface, vertex set, vertex, box.
void ecoSecondaryCollection::GenerateBoundingBoxForSecondaryObject(ecoSecondaryObjectType& type) {
  if (type.mesh == nullptr) return;
  const ecoSecondaryCollectionImpl::gxVisitor_BuildAlignedBox box(type);
  const gxVisitor_ForEachVertex vertices(box);
  const gxVisitor_ForEachVertexSet sets(vertices);
  const gxVisitor_ForEachMeshSurface surfaces(sets);
  for (gxSceneNode* node = type.mesh.get(); node != nullptr;
       node = gxSceneUtil::GetNextInTreeTraversal(type.mesh.get(), node, false))
    surfaces.Visit(*node);
  if (!box.Started()) {
    // Geometry not held as vertex arrays: the tree's own box.
    const gxBoundingBox bounds = gxSceneUtil::GetTreeBoundingBox(type.mesh.get(), false);
    type.boundingBoxMin = bounds.lower;
    type.boundingBoxMax = bounds.upper;
  }
}

// Gives the surfaces alpha blending, which the fade in each instance's alpha needs to show, before
// OptimiseTree works on the tree. A type whose root is not a mesh surface is passed over whole,
// children included.
void ecoSecondaryCollection::Optimise(gxSceneOptimiserInfo& info) {
  const gxVisitor_ApplyPixelBlend alpha(gxPixelBlend_Alpha);
  const gxVisitor_ForEachSurfaceProperties properties(alpha);
  const gxVisitor_ForEachElement elements(properties);
  const gxVisitor_ForEachMeshSurface surfaces(elements);
  for (ecoSecondaryObjectType& type : m_types) {
    if (gxMeshSurfaceUtil::DynamicCastToMeshSurface(type.mesh.get()) == nullptr) continue;
    for (gxSceneNode* node = type.mesh.get(); node != nullptr;
         node = gxSceneUtil::GetNextInTreeTraversal(type.mesh.get(), node, false))
      surfaces.Visit(*node);
    gxSceneOptimiser::OptimiseTree(type.mesh.get(), info.flags);
  }
}

// Reads and writes with the same code, so the order of calls is the file format. A count out of
// range is fatal; a stream that goes bad ends the loops over layouts and types early.
void ecoSecondaryCollection::Serialise(pkSerialiser& s) {
  using namespace ecoSecondaryCollectionImpl;
  s.BeginBlock("ecoSecondaryCollection", nullptr);
  const int version = gxSerialiseVersion(s, c_version, kVersionAtMost);
  for (int p = 0; p < c_primaryTypes; ++p) {
    int primary = p;
    gxSerialise(s, primary, "PrimaryObjectType");
    std::vector<ecoSecondaryObjectLayout>& layouts = m_layouts[p];
    int count = static_cast<int>(layouts.size());
    gxSerialise(s, count, "LayoutCount");
    if (count < 1 || count > kMaximumLayouts) Refuse(s, "layout count", count);
    // Layout 0 is the empty layout: it is never stored.
    if (s.Input()) layouts.resize(static_cast<std::size_t>(count));
    for (int i = 1; i < count && s.Good(); ++i) layouts[static_cast<std::size_t>(i)].Serialise(s);
    s.TextNewLine();
  }
  int typeCount = static_cast<int>(m_types.size());
  gxSerialise(s, typeCount, "SecondaryObjectCount");
  if (typeCount < 0 || typeCount > kMaximumTypes) Refuse(s, "secondary type count", typeCount);
  if (s.Input()) m_types.resize(static_cast<std::size_t>(typeCount));
  for (ecoSecondaryObjectType& type : m_types) {
    if (!s.Good()) break;
    s.StringData(type.name);
    s.BeginBlock("SecondaryObjectMesh", nullptr);
    if (s.Input()) {
      type.mesh.reset(gxSceneManager::LoadSceneNode(&s));
      if (type.mesh == nullptr) Refuse(s, "a secondary type's mesh cannot be read", static_cast<int>(&type - m_types.data()));
    } else if (type.mesh != nullptr) {
      type.mesh->Serialise(s);
    }
    s.EndBlock(pkSerialiser::c_defaultComment);
    // Boxes are stored from version 2 on and written every time; for an older file they are
    // rebuilt from the mesh just loaded.
    if (!s.Input() || version >= 2) {
      gxSerialise(s, type.boundingBoxMin, "BoundingBoxMin");
      gxSerialise(s, type.boundingBoxMax, "BoundingBoxMax");
    } else {
      GenerateBoundingBoxForSecondaryObject(type);
    }
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  // Has to wait until the types are read, because each radius depends on the meshes of the types
  // its instances name.
  for (auto& layouts : m_layouts)
    for (ecoSecondaryObjectLayout& layout : layouts) layout.BuildBoundingVolume(*this);
}

// Each primary type starts with the empty layout 0, which GetLayout falls back on. The latest
// collection built becomes the instance, and destroying an older one leaves it in place.
ecoSecondaryCollection::ecoSecondaryCollection() {
  for (auto& layouts : m_layouts) layouts.emplace_back();
  s_instance = this;
}

ecoSecondaryCollection::~ecoSecondaryCollection() {
  if (s_instance == this) s_instance = nullptr;
}

// One array serves all types, with c_batch slots each: slot 5 of type 2 is at 2 * c_batch + 5.
// Call it again when the number of types changes; before the first call Queue drops everything.
void ecoSecondaryCollection::InitialiseRenderLists() {
  if (m_types.empty()) return;
  m_counts.assign(m_types.size(), 0);
  m_lists.assign(m_types.size() * c_batch, RenderInstance{});
}

void ecoSecondaryCollection::ResetRenderLists() {
  std::fill(m_counts.begin(), m_counts.end(), 0);
  m_total = 0;
}

const ecoSecondaryObjectType* ecoSecondaryCollection::GetObjectType(int index) const {
  if (m_types.empty()) return nullptr;
  return &m_types[static_cast<std::size_t>(TypeIndex(index))];
}

// An unknown primary type uses the layouts of type 0, and an unknown index gives layout 0, which
// exists because the constructor adds it and Serialise refuses a count below 1.
const ecoSecondaryObjectLayout& ecoSecondaryCollection::GetLayout(int primaryType, int index) const {
  const auto& layouts = m_layouts[primaryType >= 0 && primaryType < c_primaryTypes ? primaryType : 0];
  return layouts[index >= 0 && index < static_cast<int>(layouts.size()) ? static_cast<std::size_t>(index) : 0];
}

void ecoSecondaryCollection::Queue(int j, const mlMatrix3x4& matrix, unsigned int clip, std::uint32_t colour) {
  if (m_counts.empty() || m_total >= g_maxSecondaryInstancesTotal) return;
  // An instance of a type outside the types goes with type 0, whose mesh it is drawn with.
  const int type = TypeIndex(j);
  ++m_total;
  RenderInstance& slot = m_lists[static_cast<std::size_t>(type * c_batch + m_counts[type])];
  slot.matrix = matrix;
  // Written after the matrix, whose copy would overwrite the spares.
  slot.matrix.row0.spare = std::bit_cast<float>(clip);
  slot.matrix.row1.spare = std::bit_cast<float>(colour);
  // A full batch is drawn at once, in the middle of queuing, so instances do not reach the device
  // in the order they were queued.
  if (++m_counts[type] == c_batch) RenderInstanceList(type);
}

void ecoSecondaryCollection::RenderInstances() {
  for (int j = 0; j < static_cast<int>(m_counts.size()); ++j) RenderInstanceList(j);
}

// Draws one type's batch and empties it. Without a render device the batch is still counted and
// emptied, so queuing can go on.
void ecoSecondaryCollection::RenderInstanceList(int j) {
  using namespace ecoSecondaryCollectionImpl;
  if (m_counts.empty()) return;
  const int type = TypeIndex(j);
  const int count = m_counts[type];
  gxSceneNode* mesh = m_types[static_cast<std::size_t>(type)].mesh.get();
  if (mesh == nullptr || count == 0) return;
  ++m_batchesDrawn;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    for (int i = 0; i < count; ++i) {
      const mlMatrix3x4& m = m_lists[static_cast<std::size_t>(type * c_batch + i)].matrix;
      device->SetTransformModelToCamera(m, ClipOf(m));
      gxShader_ConstantMaterialWithVertexColor::SetColorMultiplier(Unpack(ColourOf(m)));
      for (gxSceneNode* node = mesh; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(mesh, node, false)) {
        auto* surface = dynamic_cast<gxMeshSurface*>(node);
        if (surface == nullptr) continue;
        if (i == 0) {
          // The first of the batch sets the render state up.
          surface->Render();
          continue;
        }
        for (int e = 0; e < surface->GetElementCount(); ++e)
          if (gxGeometrySet* set = surface->GetElement(e).GetGeometrySet()) device->RenderGeometrySet(*set, nullptr);
      }
    }
  }
  // The total is left alone: drawn instances still count towards the limit.
  m_counts[type] = 0;
}

// The radius reaches from the layout's origin to the far edge of the outermost mesh sphere: offset
// (3, 4), scale 0.5 and mesh radius 2 give 5 + 1 = 6. A volume that is no sphere counts as radius
// 0, and an empty layout ends with 0.
void ecoSecondaryObjectLayout::BuildBoundingVolume(const ecoSecondaryCollection& collection) {
  float r = 0.0f;
  for (const ecoSecondaryObjectInstance& instance : instances) {
    const ecoSecondaryObjectType* type = collection.GetObjectType(instance.objectType);
    if (type == nullptr || type->mesh == nullptr) continue;
    const gxBoundingVolume& volume = type->mesh->GetBoundingVolumeTree();
    const float meshRadius = volume.IsSphere() ? volume.GetSphereRadius() : 0.0f;
    r = std::max(r, std::hypot(instance.xOffset, instance.yOffset) + instance.scale * meshRadius);
  }
  boundingRadius = r;
}

// Returns -1 once u reaches 1, so that the caller can tell a layout out of range from a faint one.
// Between the limits, u = 0.625 gives 0.375 / 0.75 = 0.5, and 0.65 with the boost.
float ecoSecondaryObjectLayout::Fade(float u) const {
  using namespace ecoSecondaryCollectionImpl;
  if (u >= 1.0f) return -1.0f;
  float f = u <= kFullUntil ? 1.0f : (1.0f - u) / (1.0f - kFullUntil);
  if (!instances.empty()) f *= kBoost;
  return f;
}

// Later instances in the list fade first. With f = 0.65 and n = 3, instance 1 gets 0.65 - 0.3 * 1
// / 4 = 0.575; dividing by n + 1 keeps the deduction under 0.3.
float ecoSecondaryObjectLayout::InstanceFade(float f, int i, int n) {
  using namespace ecoSecondaryCollectionImpl;
  return std::clamp(f - kStagger * static_cast<float>(i) / static_cast<float>(n + 1), 0.0f, 1.0f);
}

void ecoSecondaryObjectLayout::Render(ecoSecondaryCollection& collection, const mlVector3D& position,
                                      const ecoGroundPlane& ground, const mlMatrix3x4& view,
                                      const gxCameraSpaceFrustum* frustum, const gxColor& colour, float u) const {
  const float f = Fade(u);
  if (f < 0.0f || instances.empty()) return;
  const mlVector2D g = ground.GetGradients();
  const mlVector3D n = ground.GetNormal();
  // Lies at right angles to the normal, as n.z * n.y - n.y * n.z is 0. On flat ground, with normal
  // (0, 0, 1), a is the y axis and b the x axis.
  mlVector3D a(0.0f, n.z, -n.y);
  const float length = std::sqrt(a * a);
  a = length > 0.0f ? a * (1.0f / length) : mlVector3D(1.0f, 0.0f, 0.0f);
  const mlVector3D b = mlVectorCross(a, n);
  const auto channel = [](float c) { return static_cast<std::uint32_t>(255.0f * std::clamp(c, 0.0f, 1.0f)); };
  const std::uint32_t rgb = channel(colour.r) << 16 | channel(colour.g) << 8 | channel(colour.b);
  const int count = static_cast<int>(instances.size());
  for (int i = 0; i < count; ++i) {
    const ecoSecondaryObjectInstance& instance = instances[static_cast<std::size_t>(i)];
    const float t = InstanceFade(f, i, count);
    // Eases both ends of the fade: 0.575 becomes about 0.61, an alpha of 155.
    const float s = t * t * (3.0f - 2.0f * t);
    const ecoSecondaryObjectType* type = collection.GetObjectType(instance.objectType);
    // Null only when the collection has no types, so no later instance could be drawn either.
    if (type == nullptr) return;
    // Follows the slope: an x gradient of 0.5 lifts an instance 2 along x by 1.
    const float dz = instance.xOffset * g.x + instance.yOffset * g.y;
    const mlMatrix3x4 frame(b, a, n, position + mlVector3D(instance.xOffset, instance.yOffset, dz));
    mlMatrix3x4 m;
    mlMatrixMultiply(m, view, frame);
    unsigned int clip = 0;
    if (frustum != nullptr && type->mesh != nullptr) {
      // An instance outside the frustum is left out before Queue and takes no share of the total
      // limit; for the others the flags go along to the draw call.
      clip = frustum->TestBoundingSphereInternal(type->mesh->GetBoundingVolumeTree(), m);
      if ((clip & gxCameraSpaceFrustum::kOutsideMask) != 0) continue;
    }
    collection.Queue(instance.objectType, m, clip, static_cast<std::uint32_t>(255.0f * s) << 24 | rgb);
  }
}
