/*
 * Takes in the nodes of one named model, or of any model when the name is empty, makes the first
 * render state group of their mesh elements opaque and puts the monochrome specular block on them.
 * GatherParameters must run before Suits, which compares with the name it stored. A node that is
 * no mesh surface is left alone.
 */
#include "game/render/shaders/GM_MonochromeHighlightAssignment.h"

#include "files/data/DB_Util.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

gmMaterialAssignment* gmMonochromeHighlightAssignment::CreationMethod() {
  return new gmMonochromeHighlightAssignment;
}

void gmMonochromeHighlightAssignment::GatherParameters(dbObject& object) {
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
}

bool gmMonochromeHighlightAssignment::Suits(const gxSceneNode&, const qorString& modelName) {
  // The comparison ignores case: a stored "Drone" suits a model called "drone".
  return m_modelName.empty() || EqualIgnoringCase(modelName, m_modelName);
}

void gmMonochromeHighlightAssignment::AssignProperties(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxSurfaceProperties* surface = mesh->GetElement(i).GetSurfaceProperties();
    if (surface == nullptr) continue;
    surface->GetRenderStateGroup(0).SetPixelBlend(gxPixelBlend_Opaque);
    surface->GetRenderStateGroup(0).SetTextureBlend(4);
  }
}

void gmMonochromeHighlightAssignment::AssignShaders(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  SetShaderBlockOnElements(*mesh, LoadShaderBlock(gmShaderGroup_Creatures_Opaque1, "gmShader_MonochromeSpecular"));
}
