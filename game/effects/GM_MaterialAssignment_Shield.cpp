/*
 * Picks nodes by name prefix and gives their meshes one shader block and one display list.
 * GatherParameters must come first, since Suits goes by the prefix and AssignShaders loads the
 * block by the shader name it read.
 */
#include "game/effects/GM_MaterialAssignment_Shield.h"

#include "game/flow/UT_Gather.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"

gmMaterialAssignment* gmMaterialAssignment_Shield::CreationMethod() {
  return new gmMaterialAssignment_Shield;
}

void gmMaterialAssignment_Shield::GatherParameters(dbObject& object) {
  m_nodePrefix = utGather(object, "NodePrefix", qorString());
  m_shaderName = utGather(object, "ShaderName", qorString("gmShader_Membrane"));
}

bool gmMaterialAssignment_Shield::Suits(const gxSceneNode& node, const qorString&) {
  return !m_nodePrefix.empty() && BeginsWithIgnoringCase(node.GetName(), m_nodePrefix);
}

void gmMaterialAssignment_Shield::AssignShaders(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  // Suits looks at the name alone, so a node that is no mesh surface can get here; it is left
  // unchanged.
  if (mesh == nullptr) return;
  const unsigned int block = LoadShaderBlock(gmShaderGroup_Effects, m_shaderName.c_str());
  mesh->SetDisplayListIndex(c_displayList);
  SetShaderBlockOnElements(*mesh, block);
}
