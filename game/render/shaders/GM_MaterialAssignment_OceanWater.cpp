/*
 * Draws water in two layers, the surface's own texture and a reflection texture, and scrolls it by
 * the game clock. The data keys fill the flow vector and speed, which Update turns into a
 * translation in the global texture transform. Flowing water inherits this Update, but stores its
 * vector already multiplied by the speed.
 */
#include "game/render/shaders/GM_MaterialAssignment_OceanWater.h"

#include "files/data/DB_Util.h"
#include "game/render/displaylists/GM_DisplayListIndex.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

#include <cmath>

gmMaterialAssignment* gmMaterialAssignment_OceanWater::CreationMethod() {
  return new gmMaterialAssignment_OceanWater;
}

// Reads just the two flow keys; the callers fetch the reflection texture themselves. The default
// of 180 degrees gives about (0, -1).
void gmMaterialAssignment_OceanWater::GatherFlow(dbObject& object) {
  m_flowDirection = DirectionVector(dbUtil::Get(&object, "FlowDirection", 180.0f));
  m_flowSpeed = dbUtil::Get(&object, "FlowSpeed", 0.1f);
}

void gmMaterialAssignment_OceanWater::GatherParameters(dbObject& object) {
  gmMaterialAssignment_Water::GatherParameters(object);
  GatherFlow(object);
  m_reflectionTexture = GetEffectTexture(dbUtil::Get(&object, "ReflectionTexture", qorString()));
}

void gmMaterialAssignment_OceanWater::AssignProperties(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxSurfaceProperties* surface = mesh->GetElement(i).GetSurfaceProperties();
    if (surface == nullptr) continue;
    surface->SetAttribute(gxSurfaceProperties::kAttributeSecondGroup, true);
    surface->SetTexture(1, m_reflectionTexture);
    gxRenderStatePackedGroup& stage0 = surface->GetRenderStateGroup(0);
    stage0.SetPixelBlend(gxPixelBlend_Alpha);
    stage0.SetTextureBlend(0);
    stage0.SetTextureClamp(0);
    gxRenderStatePackedGroup& stage1 = surface->GetRenderStateGroup(1);
    stage1.SetPixelBlend(gxPixelBlend_AddAlpha);
    stage1.SetTextureBlend(0);
    stage1.SetTextureClamp(3);
  }
}

void gmMaterialAssignment_OceanWater::AssignShaders(gxSceneNode& node) {
  AttachWaterShaders(node, 17, gmShaderGroup_WorldEffects, "gmShader_OceanWater");
}

void gmMaterialAssignment_OceanWater::Update() {
  gmMaterialAssignment_Water::Update();
  const float t = GameTime();
  // Wrapping the time at 1 / speed keeps the offset bounded however long the clock runs. At speed
  // 0.1 the period is about 10, so t = 23 gives about 3 and, for (0, -1), an offset of (0, -3).
  const float along = std::fmod(t, 1.0f / m_flowSpeed);
  mlMatrix4x4& transform = *g_transformStateSource_texture.GetData();
  // Only the translation row is written; the rest of the shared matrix stays as it was.
  transform.row3.x = m_flowDirection.x * along;
  transform.row3.y = m_flowDirection.y * along;
  transform.row3.z = 0.0f;
  g_transformStateSource_texture.MarkChanged();
}
