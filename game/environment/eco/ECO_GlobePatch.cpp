/*
 * Draws the buildings of one globe triangle at a time, all triangles of a type sharing the same
 * meshes. The patch is built from a stream or from given meshes, copies its texture pointers from
 * the globe, and is then drawn through either Render. Both go through LoadTransform, which loads
 * the tile's matrix and decides day or night, and then DrawType, which makes three side passes.
 * The passes are steered through the global rect-prism parameters, so these must be set before
 * each geometry set is drawn.
 */
#include "game/environment/eco/ECO_GlobePatch.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/environment/eco/ECO_Globe.h"
#include "game/render/shaders/GM_ShaderManager_PS2.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Shader_RectPrism.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_Serialise.h"

#include <cmath>

namespace ecoGlobePatchImpl {

// The model-to-camera load of a tile: every clip plane still to test.
constexpr unsigned int kClipAll = 0x3F0000;

// Takes the translation of the camera's local-to-parent transform, which is a world position only
// for a camera without a moved parent. With no display, camera or transform it falls back to the
// origin.
mlVector3D CameraPosition() {
  if (g_currentSceneDisplay == nullptr) return mlVector3D(0.0f, 0.0f, 0.0f);
  const gxCamera* camera = g_currentSceneDisplay->GetCamera();
  const mlTransform* t = camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
  return t != nullptr ? t->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
}

// The parameters are global, so a value stays in force until the next patch writes it. MarkChanged
// must follow each write to tell the parameter source of the new value.
void SetParameter(int index, float value) {
  g_rectPrism_Parameters.floats[index] = value;
  g_rectPrismSource_Parameters.MarkChanged();
}

void SetSide(int side) {
  g_rectPrism_Parameters.faceMode = side;
  g_rectPrismSource_Parameters.MarkChanged();
}

}  // namespace ecoGlobePatchImpl

ecoGlobePatch::ecoGlobePatch(ecoGlobe& globe, pkSerialiser& s) : ecoGlobePatch(globe) {
  Serialise(s);
}

// Takes over the eight mesh pointers, which the destructor deletes, so the caller must not delete
// them or give them to a second patch.
ecoGlobePatch::ecoGlobePatch(ecoGlobe& globe, gxMeshSurface* const meshes[c_buildingTypeCount]) : m_globe(&globe) {
  for (int type = 0; type < c_buildingTypeCount; ++type) m_meshes[type] = meshes[type];
  CopyTextures();
}

ecoGlobePatch::~ecoGlobePatch() {
  for (gxMeshSurface*& mesh : m_meshes) {
    delete mesh;
    mesh = nullptr;
  }
}

// Only pointers are copied and the textures are not owned here. After the globe's building types
// receive other textures this has to run again, or the patch keeps drawing with the old pointers.
void ecoGlobePatch::CopyTextures() {
  for (int type = 0; type < c_buildingTypeCount; ++type) {
    const ecoGlobe_BuildingTypeSettings& settings = m_globe->GetBuildingType(type);
    for (int side = 0; side < c_sideCount; ++side) {
      m_dayTextures[side][type] = settings.dayTextures[side];
      m_nightTextures[side][type] = settings.nightTextures[side];
    }
    m_rubbleTextures[type] = settings.rubbleTexture;
  }
}

void ecoGlobePatch::Serialise(pkSerialiser& s) {
  s.BeginBlock("ecoGlobePatch", nullptr);
  for (int type = 0; type < c_buildingTypeCount; ++type) {
    bool exists = m_meshes[type] != nullptr;
    // When writing, the flag comes from the mesh slot; when reading, the stream overwrites it. An
    // absent mesh therefore costs one flag and leaves its slot as it was, null in a newly made
    // patch.
    gxSerialise(s, exists, "MeshSurfaceExists:");
    if (!exists) continue;
    if (!s.Input()) {
      m_meshes[type]->Serialise(s);
      continue;
    }
    // A stream already in error yields a null node, which takes the same fatal path below as a
    // node of the wrong class.
    gxSceneNode* node = s.Good() ? gxSceneManager::LoadSceneNode(&s) : nullptr;
    auto* mesh = dynamic_cast<gxMeshSurface*>(node);
    if (mesh == nullptr) {
      // The loaded node belongs to this method until it is stored in m_meshes, so a node of
      // another class is deleted before the error is raised.
      delete node;
      const qorString name = s.FileName();
      const char* file = name.empty() ? "<memory>" : name.c_str();
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "ecoGlobePatch: %s at %d: building type %d is not a mesh surface\n", file, s.Tell(), type));
      qorFatalBadData(file, s.Tell(), "a globe patch's building mesh that is not a mesh surface");
    }
    m_meshes[type] = mesh;
  }
  s.EndBlock("ecoGlobePatch");
  if (s.Input()) CopyTextures();
}

void ecoGlobePatch::Optimise(gxSceneOptimiserInfo& info) {
  // The vertex colour setting is global. It is switched on just for these meshes and put back at
  // the end, so that whatever is optimised next sees the caller's choice.
  const bool savedColours = g_ps2Use32BitVertexColour;
  g_ps2Use32BitVertexColour = true;
  for (gxMeshSurface* mesh : m_meshes) {
    if (mesh == nullptr) continue;
    mesh->Optimise(info);
    for (int e = 0; e < mesh->GetElementCount(); ++e) {
      if (gxGeometrySet* set = mesh->GetElement(e).GetGeometrySet()) set->SetShaderBlock(g_rectPrismShaderBlock);
    }
  }
  g_ps2Use32BitVertexColour = savedColours;
}

bool ecoGlobePatch::IsLit(const mlVector3D& cameraSpaceNormal) {
  // The light state's direction towards the light, in camera space.
  const mlVector4D& light = g_materialStateSource_lightState.GetData()->cameraDirection;
  // Only the sign matters, so the normal may carry the frame's scale. A triangle exactly edge-on
  // to the light gives 0 and counts as night.
  return light.x * cameraSpaceNormal.x + light.y * cameraSpaceNormal.y + light.z * cameraSpaceNormal.z > 0.0f;
}

void ecoGlobePatch::LoadTransform(const mlMatrix3x4& view, const mlMatrix3x4& frame, bool& lit) {
  mlMatrix3x4 w;
  mlMatrixMultiply(w, view, frame);
  // Row 2 of the combined matrix is the frame's Z axis in camera space, the same space as the
  // light direction. It is worked out even without a device, so the choice of textures does not
  // depend on one.
  lit = IsLit(w.row2);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    device->SetTransformModelToCamera(w, ecoGlobePatchImpl::kClipAll);
}

void ecoGlobePatch::DrawType(int type, gxTexture* const textures[c_sideCount]) {
  using namespace ecoGlobePatchImpl;
  const ecoGlobe_BuildingTypeSettings& settings = m_globe->GetBuildingType(type);
  SetParameter(0, settings.leftSideTextureScale);
  SetParameter(1, settings.rightSideTextureScale);
  SetParameter(2, settings.heightTextureScale);
  gxMeshSurface* mesh = m_meshes[type];
  if (mesh == nullptr) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  for (int side = 0; side < c_sideCount; ++side) {
    SetSide(side);
    // Recorded before the device check, so GetLastTexture answers even where nothing can be drawn.
    // A type without a mesh has returned above and leaves the earlier record in place.
    m_lastTextures[side] = textures[side];
    if (device == nullptr) continue;
    device->SetTexture(0, textures[side]);
    for (int e = 0; e < mesh->GetElementCount(); ++e) {
      gxGeometrySet* set = mesh->GetElement(e).GetGeometrySet();
      if (set == nullptr) continue;
      device->RenderGeometrySet(*set, nullptr);
      ++g_ecoGlobe_geoSetRenderCount;
    }
  }
}

void ecoGlobePatch::Render(const mlMatrix3x4& view, const mlxFrustum& frustum, const mlVector3D& p0,
                           const mlVector3D& p1, const mlVector3D& p2, int removedMask) {
  using namespace ecoGlobePatchImpl;
  // Cleared first, so that a triangle rejected by one of the tests below reports no types drawn.
  m_lastDrawnTypes = 0;
  const mlVector3D camera = CameraPosition();
  // 1. Fewer building types further off.
  int k = 8;
  if (g_ecoGlobe_DistanceTest) {
    const float d = std::sqrt(std::fmin((p0 - camera).MagnitudeSquared(),
                                        std::fmin((p1 - camera).MagnitudeSquared(), (p2 - camera).MagnitudeSquared())));
    k = ecoGlobe::LevelOfDetail(d, m_globe->GetNearLODDistance(), m_globe->GetFarLODDistance());
  }
  // 2. The triangle, or the tops of its buildings, in view.
  const mlMatrix3x4 frame = ecoGlobe::TriangleFrame(p0, p1, p2);
  mlVector3D z = frame.row2;
  z.NormaliseSafe();
  mlVector3D corners[3] = {p0, p1, p2};
  // Buildings stand above the triangle, so their tops can be in view while its corners are not.
  // Only when the raised corners are outside too is the triangle dropped.
  if (frustum.Test(corners, 3) == mlxFrustum::kOutside) {
    for (mlVector3D& corner : corners) corner += z * ecoGlobe::c_raisedVisibilityTest;
    if (frustum.Test(corners, 3) == mlxFrustum::kOutside) return;
  }
  // 3. Triangles turned away from the camera.
  mlVector3D v = p0 - camera;
  // With the camera exactly on p0 there is no direction to normalise, so row 0 of the frustum's
  // transform, with its scale divided out, stands in for it.
  if (!v.NormaliseSafe()) {
    const mlTransform& t = frustum.GetTransform();
    v = t.GetMatrix().row0 * (1.0f / t.GetScale());
  }
  if (g_ecoGlobe_BackfaceTest) {
    // v points from the camera to the triangle, so a positive product with z means it faces away.
    // An angle of 0 gives a limit of about 0 and rejects everything past edge-on; 30 gives cos 60,
    // about 0.5, and keeps triangles up to 30 degrees beyond it.
    const float limit = mlCosFast(mlAngleNormalise((90.0f - g_ecoGlobe_BackfaceAngleDegrees) * (mlPi / 180.0f)));
    if (v * z > limit) return;
  }
  // 4. Day or night, and the tile's frame.
  bool lit = false;
  // One load serves all the types below, since DrawType relies on the matrix already being on the
  // device.
  LoadTransform(view, frame, lit);
  // 5. The building types left on the triangle.
  m_lastDrawnTypes = DrawnTypes(k, removedMask);
  for (int type = 0; type < k; ++type) {
    if (!(m_lastDrawnTypes & (1 << type))) continue;
    gxTexture* textures[c_sideCount];
    for (int side = 0; side < c_sideCount; ++side)
      textures[side] = lit ? m_dayTextures[side][type] : m_nightTextures[side][type];
    DrawType(type, textures);
  }
}

void ecoGlobePatch::Render(const mlMatrix3x4& view, const mlxFrustum&, const mlMatrix3x4& frame, int buildingType) {
  if (buildingType < 0 || buildingType >= c_buildingTypeCount) return;
  bool lit = false;
  LoadTransform(view, frame, lit);
  gxTexture* rubble = m_rubbleTextures[buildingType];
  // Rubble replaces all three sides, but only once it has loaded; until then the building keeps
  // its day or night textures. No visibility test is made here, so the frustum goes unused.
  const bool useRubble = rubble != nullptr && rubble->IsLoaded();
  gxTexture* textures[c_sideCount];
  for (int side = 0; side < c_sideCount; ++side) {
    textures[side] =
        useRubble ? rubble : (lit ? m_dayTextures[side][buildingType] : m_nightTextures[side][buildingType]);
  }
  m_lastDrawnTypes = 1 << buildingType;
  DrawType(buildingType, textures);
}
