/*
 * Finds elements that carry a marker colour in their material and gives just those an opaque state
 * and the chrome shader. AssignProperties records its choice as an attribute bit on each element,
 * and AssignShaders reads only that bit, so properties must be assigned before shaders.
 */
#include "game/render/shaders/GM_MaterialAssignment_Chrome.h"

#include "files/data/DB_Util.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

gmMaterialAssignment* gmMaterialAssignment_Chrome::CreationMethod() {
  return new gmMaterialAssignment_Chrome;
}

void gmMaterialAssignment_Chrome::GatherParameters(dbObject& object) {
  m_texture = GetEffectTexture(dbUtil::Get(&object, "Texture", qorString()));
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
  m_nodePrefix = dbUtil::Get(&object, "NodePrefix", qorString());
}

bool gmMaterialAssignment_Chrome::Suits(const gxSceneNode& node, const qorString& modelName) {
  if (!EqualIgnoringCase(modelName, m_modelName)) return false;
  if (!m_nodePrefix.empty() && !BeginsWithIgnoringCase(node.GetName(), m_nodePrefix)) return false;
  // The cheap name tests come first. The base then walks the elements and calls this class's
  // SuitsElement, so one marked element is enough for the node.
  return gmMaterialAssignment::Suits(node, modelName);
}

bool gmMaterialAssignment_Chrome::SuitsElement(gxMeshElement& element) {
  const gxSurfaceProperties* surface = element.GetSurfaceProperties();
  if (surface == nullptr) return false;
  const gxColor& specular = surface->GetMaterial().specular;
  // The colour is a marker, so it is compared exactly: a green of 0.99, or an alpha of 1, leaves
  // the element as it was.
  return specular.a == 0.0f && specular.r == 0.0f && specular.g == 1.0f && specular.b == 0.0f;
}

void gmMaterialAssignment_Chrome::AssignProperties(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxMeshElement& element = mesh->GetElement(i);
    if (!SuitsElement(element)) continue;
    element.SetAttribute(c_chromeElementAttribute, true);
    // The surface properties cannot be null here, because SuitsElement has already refused
    // elements without them.
    gxRenderStatePackedGroup& stage0 = element.GetSurfaceProperties()->GetRenderStateGroup(0);
    stage0.SetPixelBlend(gxPixelBlend_Opaque);
    stage0.SetTextureBlend(0);
  }
}

void gmMaterialAssignment_Chrome::AssignShaders(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  const unsigned int block = LoadShaderBlock(gmShaderGroup_Creatures_Opaque1, "gmShader_Chrome");
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxMeshElement& element = mesh->GetElement(i);
    // Elements without the bit keep the shader block they had, so one mesh can mix chrome and
    // ordinary parts.
    if (!(element.GetAttributes() & c_chromeElementAttribute)) continue;
    if (gxGeometrySet* set = element.GetGeometrySet()) set->SetShaderBlock(block);
  }
}
