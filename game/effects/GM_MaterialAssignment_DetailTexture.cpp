#include "game/effects/GM_MaterialAssignment_DetailTexture.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_DetailTexture::CreationMethod() {
  return new gmMaterialAssignment_DetailTexture;
}

void gmMaterialAssignment_DetailTexture::GatherParameters(dbObject& object) {
  const qorString list = dbUtil::Get(&object, "MatchingTextures", qorString());
  m_matchingTextures.clear();
  qorString name;
  for (const char c : list + " ") {
    if (c == ' ' || c == ',' || c == ';' || c == '\t') {
      if (!name.empty()) m_matchingTextures.push_back(name);
      name.clear();
    } else {
      name += c;
    }
  }
}

bool gmMaterialAssignment_DetailTexture::Suits(const gxSceneNode& node, const qorString&) {
  if (!(node.GetFlags() & gxSceneNode::kNodeMeshSurface)) return false;
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return false;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    const qorString texture = ElementTextureName(mesh->GetElement(i));
    if (texture.empty()) continue;
    for (const qorString& matching : m_matchingTextures)
      if (EqualIgnoringCase(texture, matching)) return true;
  }
  return false;
}

void gmMaterialAssignment_DetailTexture::AssignProperties(gxSceneNode&) {}

void gmMaterialAssignment_DetailTexture::AssignShaders(gxSceneNode&) {}
