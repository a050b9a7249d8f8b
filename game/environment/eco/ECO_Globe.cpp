/*
 * Loads the buildings that cover a planet and draws them triangle by triangle. The constructor
 * reads the settings and then the textures those settings name, and SerialiseData reads or writes
 * the triangle set and one patch per triangle type. Triangles are stored grouped by type, so
 * GetTriangleType, GetPatches and Render find a triangle's type, and with it its patch, by running
 * through the per-type counts. SerialiseData checks a file's indices and counts while loading,
 * because the later code indexes its arrays unchecked. Render needs a loaded globe, a device and a
 * current scene display, and otherwise draws nothing.
 */
#include "game/environment/eco/ECO_Globe.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/environment/eco/ECO_GlobePatch.h"
#include "game/environment/eco/ECO_Vortex.h"
#include "game/flow/UT_Gather.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Shader_RectPrism.h"
#include "graphics/device/GX_TextureArchive.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayUtil.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_Serialise.h"

#include <cmath>
#include <cstdio>

// When false, Render draws nothing and GetPatches finds nothing; the loaded data stays as it is.
bool g_ecoGlobe_Enable = true;
bool g_ecoGlobe_DistanceTest = true;
bool g_ecoGlobe_BackfaceTest = true;
float g_ecoGlobe_BackfaceAngleDegrees = 10.0f;
// Scales the two in-plane axes of TriangleFrame, while g_ecoGlobe_BuildingScale scales the axis at
// right angles to the triangle, so footprint and height can be tuned apart.
float g_ecoGlobe_PatchScale = 1.0f;
float g_ecoGlobe_BuildingScale = 1.0f;
// Zeroed at the start of each enabled Render, so a total never carries over from one call to the
// next.
int g_ecoGlobe_geoSetRenderCount = 0;

ecoGlobe* ecoGlobe::s_instance = nullptr;

namespace ecoGlobeImpl {

// Stands in for a texture name the settings leave out.
const char kDefaultTexture[] = "UnspecifiedTexture";
// The position in this array is the side index used for the name and texture arrays: 0 left, 1
// right, 2 top. The night keys below must keep the same order.
const char* const kDayKeys[3] = {"Texture Day Left Side", "Texture Day Right Side", "Texture Day Top"};
const char* const kNightKeys[3] = {"Texture Night Left Side", "Texture Night Right Side", "Texture Night Top"};
// The pixel blend of the flying buildings' rubble (its transparent texels cut out).
constexpr int kPixelBlendAlphaThreshold = 6;

// The stream's name, for the reports of a globe file that cannot be drawn from.
std::string FileOf(pkSerialiser& s) {
  const qorString name = s.FileName();
  return name.empty() ? std::string("<memory>") : std::string(name.c_str());
}

// Reports to the debug output first, since the fatal error does not come back. Callers rely on
// that: none of them returns or cleans up after a refusal.
[[noreturn]] void Refuse(pkSerialiser& s, const char* check) {
  const std::string file = FileOf(s);
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("ecoGlobe: %s at %d: %s\n", file.c_str(), s.Tell(), check));
  qorFatalBadData(file.c_str(), s.Tell(), check);
}

// A count read from the stream: refused when negative or above what its kind can be.
int CheckedCount(pkSerialiser& s, int count, int most, const char* what) {
  if (count < 0 || count > most) {
    char check[128];
    std::snprintf(check, sizeof check, "%s %d outside 0 to %d", what, count, most);
    Refuse(s, check);
  }
  return count;
}

// Reads the elements one by one, growing the array only by what the stream gives: a count the stream cannot
// hold ends in the refusal when the stream runs dry, not in an allocation of the count.
template <class T, class Each>
void SerialiseArray(pkSerialiser& s, std::vector<T>& array, int count, const char* what, Each each) {
  if (s.Input()) {
    array.clear();
    for (int i = 0; i < count; ++i) {
      T value{};
      each(value, i);
      // Tested after the read and before the append, so an element the stream could not fill never
      // enters the array.
      if (!s.Good()) {
        char check[128];
        std::snprintf(check, sizeof check, "%s: the stream ends after %d of %d", what, i, count);
        Refuse(s, check);
      }
      array.push_back(value);
    }
  } else {
    // When writing, count must be the array's own size, as the elements are indexed without a
    // check.
    for (int i = 0; i < count; ++i) each(array[static_cast<std::size_t>(i)], i);
  }
}

// Turns the length a texture covers into a factor per unit of length: a width of 4 gives 0.25, and
// a missing key gives 1.
float TextureScale(const dbObject& object, const char* key) {
  const float width = utGather(object, qorString(key), 1.0f);
  return 1.0f / width;
}

}  // namespace ecoGlobeImpl

ecoGlobe::ecoGlobe(const std::string& directory) {
  s_instance = this;
  SetName("ecoGlobe");
  // Settings come before textures, because LoadTextures uses the enabled flags and texture names
  // read here. The result is ignored: without a readable database the globe still exists, with
  // every building type disabled. The paths are joined as they stand, with no separator added.
  LoadSettings(directory + c_settingsFileName);
  LoadTextures(directory + c_textureDirectory);
}

ecoGlobe::~ecoGlobe() {
  DeletePatches();
  // Compared first, so that destroying an older globe does not clear the pointer to a newer one.
  if (s_instance == this) s_instance = nullptr;
}

// The globe owns its patches through raw pointers. Emptying the array afterwards lets
// SerialiseData fill it again without keeping dangling entries.
void ecoGlobe::DeletePatches() {
  for (ecoGlobePatch* patch : m_patches) delete patch;
  m_patches.clear();
}

bool ecoGlobe::LoadSettings(const std::string& path) {
  // A type that the database does not mention must stay disabled, so all are switched off before
  // reading.
  for (ecoGlobe_BuildingTypeSettings& type : m_buildingTypes) type.enabled = false;
  dbDatabase database;
  if (!database.Open(qorString(path.data(), path.size()), false)) return false;
  for (dbObject* object = database.GetFirstObjectNI(); object != nullptr; object = database.GetNextObjectNI(object)) {
    const qorString& type = object->GetTypeName();
    if (type == "GlobalSettings") {
      m_buildingBaseColour =
          utGather(*object, qorString("Building Base Color"), gxColor(1.0f, 1.0f, 1.0f, 1.0f), false);
      m_farLODDistance = utGather(*object, qorString("Far LOD Distance"), 5000.0f);
      m_nearLODDistance = utGather(*object, qorString("Near LOD Distance"), 2500.0f);
      m_planetRadius = utGather(*object, qorString("Planet Radius"), 3000.0f);
    } else if (type == "BuildingTypeSettings") {
      if (!LoadBuildingTypeSettings(m_buildingTypes, object)) return false;
    } else {
      // An unknown object type ends the loading, but whatever was read from the objects before it
      // is kept.
      return false;
    }
  }
  return true;
}

bool ecoGlobe::LoadBuildingTypeSettings(ecoGlobe_BuildingTypeSettings* types, dbObject* object) {
  using namespace ecoGlobeImpl;
  // The default of -1 makes an object without an ID fail the range test, before any type is
  // touched. Two objects with the same ID write to the same entry, and the later one wins.
  const int id = utGather(*object, qorString("Building Type ID"), -1);
  if (id < 0 || id >= c_buildingTypeCount) return false;
  ecoGlobe_BuildingTypeSettings& t = types[id];
  const gxColor white(1.0f, 1.0f, 1.0f, 1.0f);
  const mlVector3D zero(0.0f, 0.0f, 0.0f);
  t.enabled = utGather(*object, qorString("Enabled"), false);
  t.buildingCount = utGather(*object, qorString("Building Count"), 0);
  t.colourMin = utGather(*object, qorString("Color Min"), white, false);
  t.colourMax = utGather(*object, qorString("Color Max"), white, false);
  t.sizeMin = utGather(*object, qorString("Size Min"), zero);
  t.sizeMax = utGather(*object, qorString("Size Max"), zero);
  for (int side = 0; side < 3; ++side)
    t.dayTextureNames[side] = utGather(*object, qorString(kDayKeys[side]), qorString(kDefaultTexture));
  for (int side = 0; side < 3; ++side)
    t.nightTextureNames[side] = utGather(*object, qorString(kNightKeys[side]), qorString(kDefaultTexture));
  t.leftSideTextureScale = TextureScale(*object, "Texture Width Left Side");
  t.rightSideTextureScale = TextureScale(*object, "Texture Width Right Side");
  t.heightTextureScale = TextureScale(*object, "Texture Height");
  // The rounded count replaces the one from the database, so later readers never see the raw
  // number.
  t.buildingCount = RoundBuildingCount(t.buildingCount);
  return true;
}

void ecoGlobe::LoadTextures(const std::string& directory) {
  gxTextureArchive* archive = gxTextureArchive::GetInstance();
  for (ecoGlobe_BuildingTypeSettings& t : m_buildingTypes) {
    // Every pointer is cleared before the skip below, so a disabled type, or any type when there
    // is no texture archive, holds null rather than an unset pointer.
    for (int side = 0; side < 3; ++side) t.dayTextures[side] = t.nightTextures[side] = nullptr;
    t.rubbleTexture = nullptr;
    if (!t.enabled || archive == nullptr) continue;
    for (int side = 0; side < 3; ++side) {
      t.dayTextures[side] = archive->GetTexture((directory + t.dayTextureNames[side].c_str()).c_str());
      t.nightTextures[side] = archive->GetTexture((directory + t.nightTextureNames[side].c_str()).c_str());
    }
    t.rubbleTexture = archive->GetTexture((directory + c_rubbleTextureName).c_str());
  }
}

// Adds up the counts until the running total passes the triangle. With counts 2, 0, 3 the totals
// are 2, 2, 5, so triangle 3 has type 2 and the empty type 1 is never returned. A negative
// triangle or one past the last gives -1.
int ecoGlobe::GetTriangleType(int triangle) const {
  int first = 0;
  for (std::size_t type = 0; type < m_triangles.trianglesPerType.size(); ++type) {
    first += m_triangles.trianglesPerType[type];
    if (triangle >= 0 && triangle < first) return static_cast<int>(type);
  }
  return -1;
}

// Positions are stored in units of the planet radius and scaled here, so the radius can come from
// the settings without changing the globe file. The triangle and corner (0 to 2) are not checked;
// the indices were checked on loading.
mlVector3D ecoGlobe::GetCorner(int triangle, int corner) const {
  const std::uint16_t index = m_triangles.indices[static_cast<std::size_t>(3 * triangle + corner)];
  return m_triangles.positions[index] * m_planetRadius;
}

// One routine serves both directions, so the order of the calls is the file format. The local
// counts start with the current sizes, which are what gets written; when reading, the stream's
// values replace them.
void ecoGlobe::SerialiseData(pkSerialiser& s) {
  using namespace ecoGlobeImpl;
  TriangleSet& t = m_triangles;
  const bool reading = s.Input();
  s.BeginBlock("ecoGlobe", nullptr);
  gxSerialiseVersion(s, c_version, kVersionAtMost);
  s.BeginBlock("ecoGlobe_TriangleSet", nullptr);

  s.BeginBlock("IndexArray", nullptr);
  int indexCount = static_cast<int>(t.indices.size());
  gxSerialise(s, indexCount, "IndexCount:");
  // Every triangle has a type, and a type holds at most 255: the indices of 255 triangles per type of at most
  // 65536 types.
  CheckedCount(s, indexCount, 3 * 255 * 65536, "index count");
  if (indexCount % 3 != 0) Refuse(s, "an index count that is not three per triangle");
  SerialiseArray(s, t.indices, indexCount, "indices", [&s](std::uint16_t& index, int i) {
    s.Serialise(index);
    // Ends the text line after every third index, giving one triangle per line.
    if (i % 3 == 2) s.TextNewLine();
  });
  s.EndBlock("IndexArray");

  s.BeginBlock("PositionArray", nullptr);
  int positionCount = static_cast<int>(t.positions.size());
  gxSerialise(s, positionCount, "PositionCount:");
  // 16-bit indices reach no further.
  CheckedCount(s, positionCount, 65536, "position count");
  SerialiseArray(s, t.positions, positionCount, "positions", [&s](mlVector3D& p, int) {
    s.Serialise(p.x).Serialise(p.y).Serialise(p.z);
    s.TextNewLine();
  });
  s.EndBlock("PositionArray");

  s.BeginBlock("TriangleTypeArray", nullptr);
  int typeCount = static_cast<int>(t.trianglesPerType.size());
  gxSerialise(s, typeCount, "TypeCount:");
  CheckedCount(s, typeCount, 65536, "type count");
  SerialiseArray(s, t.trianglesPerType, typeCount, "triangles per type",
                 [&s](std::uint8_t& count, int) { s.Serialise(count); });
  s.TextNewLine();
  s.EndBlock("TriangleTypeArray");
  s.EndBlock("ecoGlobe_TriangleSet");

  if (reading) {
    for (std::uint16_t index : t.indices) {
      // GetCorner looks positions up without a test, so an index past the end has to be stopped
      // here.
      if (index >= t.positions.size()) {
        char check[128];
        std::snprintf(check, sizeof check, "index %u at or past the position count %zu", index, t.positions.size());
        Refuse(s, check);
      }
    }
    long triangles = 0;
    for (std::uint8_t count : t.trianglesPerType) triangles += count;
    // GetPatches and Render step one triangle counter through the per-type counts and use it to
    // index the masks and the indices. A sum that differs from the triangle count would take them
    // out of step or past the end.
    if (triangles != indexCount / 3) {
      char check[128];
      std::snprintf(check, sizeof check, "%ld triangles by type for %d indices", triangles, indexCount);
      Refuse(s, check);
    }
    // The masks are not part of the triangle set's stream, so they are sized here, one per
    // triangle, and start with nothing removed.
    t.removedMasks.assign(static_cast<std::size_t>(indexCount / 3), 0);
    // Reading into a globe that already has patches replaces them; otherwise the new ones would be
    // appended and the patch index would no longer equal the triangle type.
    DeletePatches();
  }

  s.BeginBlock("ecoGlobePatchArray", nullptr);
  if (reading) {
    for (int i = 0; i < typeCount; ++i) {
      // Exactly one patch per type is required, in type order, because m_patches is indexed by
      // type. The check comes before construction, so a patch is never built from a block of
      // another kind.
      if (!s.Good() || s.BlockEnded() || !s.PeekBlockTypeMatch("ecoGlobePatch")) {
        char check[128];
        std::snprintf(check, sizeof check, "%d patches for %d triangle types", i, typeCount);
        Refuse(s, check);
      }
      m_patches.push_back(new ecoGlobePatch(*this, s));
    }
    if (!s.BlockEnded()) {
      char check[128];
      std::snprintf(check, sizeof check, "more patches than the %d triangle types", typeCount);
      Refuse(s, check);
    }
    // The whole globe's render state comes from the first patch's first building type.
    const gxMeshSurface* first = m_patches.empty() ? nullptr : m_patches[0]->GetMesh(0);
    if (first == nullptr || first->GetElementCount() == 0) Refuse(s, "no building type 0 mesh in the first patch");
  } else {
    for (ecoGlobePatch* patch : m_patches) patch->Serialise(s);
  }
  s.EndBlock("ecoGlobePatchArray");
  s.EndBlock("ecoGlobe");
}

void ecoGlobe::Optimise(gxSceneOptimiserInfo& info) {
  for (ecoGlobePatch* patch : m_patches) patch->Optimise(info);
  gxSceneNode::Optimise(info);
}

// Appends to out without clearing it, as pairs of triangle number and patch. A triangle qualifies
// when at least one corner lies within the radius, compared as squares to avoid a root.
void ecoGlobe::GetPatches(std::vector<std::pair<int, ecoGlobePatch*>>& out, const mlVector3D& centre,
                          float radius) const {
  if (!g_ecoGlobe_Enable) return;
  const float reach = radius * radius;
  int triangle = 0;
  for (std::size_t type = 0; type < m_triangles.trianglesPerType.size(); ++type) {
    for (int i = 0; i < m_triangles.trianglesPerType[type]; ++i, ++triangle) {
      if (m_triangles.removedMasks[static_cast<std::size_t>(triangle)] == c_allRemoved) continue;
      for (int corner = 0; corner < 3; ++corner) {
        if ((GetCorner(triangle, corner) - centre).MagnitudeSquared() <= reach) {
          out.emplace_back(triangle, type < m_patches.size() ? m_patches[type] : nullptr);
          // Stops at the first corner in reach, so a triangle is added once at most.
          break;
        }
      }
    }
  }
}

// Builds a frame with its origin at p0, x towards p2, z at right angles to the triangle and y in
// its plane on p1's side. With p0 (0,0,0), p1 (0,1,0) and p2 (1,0,0) the axes are the plain x, y
// and z. Swapping p1 and p2 turns z round, so the corner order decides which way buildings point.
// The product y needs no normalising, being made from two perpendicular unit vectors.
mlMatrix3x4 ecoGlobe::TriangleFrame(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2) {
  mlVector3D x = p2 - p0;
  x.NormaliseSafe();
  mlVector3D z = mlVectorCross(p2 - p0, p1 - p0);
  z.NormaliseSafe();
  const mlVector3D y = mlVectorCross(z, x);
  return mlMatrix3x4(x * g_ecoGlobe_PatchScale, y * g_ecoGlobe_PatchScale, z * g_ecoGlobe_BuildingScale, p0);
}

// Gives 8 up close, 1 far away, and in between falls slowly at first and faster near the far
// distance. With 2500 and 5000, a distance of 3750 gives 0.5 + 8 * 0.707, so 6, and 4375 gives 4.
int ecoGlobe::LevelOfDetail(float distance, float nearDistance, float farDistance) {
  int k = 8;
  if (distance > farDistance) {
    k = 1;
  } else if (distance <= nearDistance) {
    k = 8;
  } else {
    // Reached only when the distance is above near and not above far, so the divisor is positive
    // even if the settings make both equal. At exactly the far distance this yields 0, which the
    // clamp below raises to 1.
    k = static_cast<int>(0.5f + 8.0f * std::sqrt((farDistance - distance) / (farDistance - nearDistance)));
  }
  return k < 1 ? 1 : (k > 8 ? 8 : k);
}

void ecoGlobe::Render() {
  using namespace ecoGlobeImpl;
  if (!g_ecoGlobe_Enable) return;
  g_ecoGlobe_geoSetRenderCount = 0;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // The empty test also protects the use of m_patches[0] below.
  if (device == nullptr || g_currentSceneDisplay == nullptr || m_patches.empty()) return;
  mlxFrustum frustum;
  gxSceneDisplayUtil::BuildFrustum(*g_currentSceneDisplay, frustum, -1.0f);
  // Kept so that the transform can be put back at the end, whatever the patches and the vortices
  // set while drawing.
  mlMatrix4x4 saved;
  device->GetTransform(gxRenderTransformState_ModelToCamera, &saved);
  const mlMatrix3x4 view(
      mlVector3D(saved.row0.x, saved.row0.y, saved.row0.z), mlVector3D(saved.row1.x, saved.row1.y, saved.row1.z),
      mlVector3D(saved.row2.x, saved.row2.y, saved.row2.z), mlVector3D(saved.row3.x, saved.row3.y, saved.row3.z));
  // One render state for the whole globe: its first tile's first building type.
  if (gxMeshSurface* first = m_patches[0]->GetMesh(0); first != nullptr && first->GetElementCount() > 0)
    gxInternal_ApplyMeshElementRenderState(device, first->GetElement(0));
  g_rectPrism_Parameters.floats[3] = 0.0f;
  // Colours are passed as integers with 1.0 as 128, so the default white base colour gives 128 in
  // all four words.
  g_rectPrism_Parameters.words[0] = static_cast<std::uint32_t>(static_cast<int>(128.0f * m_buildingBaseColour.r));
  g_rectPrism_Parameters.words[1] = static_cast<std::uint32_t>(static_cast<int>(128.0f * m_buildingBaseColour.g));
  g_rectPrism_Parameters.words[2] = static_cast<std::uint32_t>(static_cast<int>(128.0f * m_buildingBaseColour.b));
  g_rectPrism_Parameters.words[3] = static_cast<std::uint32_t>(static_cast<int>(128.0f * m_buildingBaseColour.a));
  g_rectPrismSource_Parameters.MarkChanged();
  int triangle = 0;
  for (std::size_t type = 0; type < m_triangles.trianglesPerType.size(); ++type) {
    ecoGlobePatch* patch = type < m_patches.size() ? m_patches[type] : nullptr;
    for (int i = 0; i < m_triangles.trianglesPerType[type]; ++i, ++triangle) {
      // Skips with continue rather than leaving the loop, so the triangle counter still advances
      // and later types keep their own corners and masks.
      if (patch == nullptr) continue;
      patch->Render(view, frustum, GetCorner(triangle, 0), GetCorner(triangle, 1), GetCorner(triangle, 2),
                    m_triangles.removedMasks[static_cast<std::size_t>(triangle)]);
    }
  }
  // Set only after the last patch, so the patches draw with the blend of the shared render state
  // and the vortices with this one.
  device->SetRenderState(gxRenderState_PixelBlend, kPixelBlendAlphaThreshold);
  ecoVortex::Render(view, frustum);
  device->SetTransform(gxRenderTransformState_ModelToCamera, saved);
}
