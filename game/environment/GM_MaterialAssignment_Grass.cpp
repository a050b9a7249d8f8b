/*
 * Turns a grass rule into a registered grass type and stamps that type on the ground elements
 * whose texture the rule names. GatherParameters has to run first: it fills the texture set and
 * the type index that AssignProperties reads, and an empty set makes AssignProperties do nothing.
 */
#include "game/environment/GM_MaterialAssignment_Grass.h"

#include "files/data/DB_Util.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/environment/GM_EcosystemManager.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"

gmMaterialAssignment* gmMaterialAssignment_Grass::CreationMethod() {
  return new gmMaterialAssignment_Grass;
}

void gmMaterialAssignment_Grass::GatherParameters(dbObject& object) {
  gmEcosystemManager* manager = gmEcosystemManager::s_instance;
  if (manager == nullptr) return;
  const qorString matching = qorStringToUppercase(dbUtil::Get(&object, "MatchingTextures", qorString()));
  const qorString sprite = qorStringToUppercase(dbUtil::Get(&object, "SpriteTexture", qorString()));
  gmGrassParameters parameters;
  parameters.density = dbUtil::Get(&object, "Density", gmGrassParameters::c_defaultDensity);
  parameters.densityMax = dbUtil::Get(&object, "DensityMax", gmGrassParameters::c_defaultDensityMax);
  parameters.distanceMin = dbUtil::Get(&object, "DistanceMin", gmGrassParameters::c_defaultDistanceMin);
  parameters.falloff = dbUtil::Get(&object, "Falloff", gmGrassParameters::c_defaultFalloff);
  parameters.scaleX = dbUtil::Get(&object, "ScaleX", 1.0f);
  parameters.scaleY = dbUtil::Get(&object, "ScaleY", 1.0f);
  parameters.animation = dbUtil::Get(&object, "Animation", false);
  // The negated comparison also refuses a density that is not a number. Leaving before the split
  // keeps the texture set empty, so the type index of -1 never reaches an element.
  if (!(parameters.density > 0.0f)) return;
  dbUtil::StringSplit(matching, ",", m_matchingTextures);
  m_grassType = manager->AddGrassType(sprite, parameters);
}

bool gmMaterialAssignment_Grass::Suits(const gxSceneNode& node, const qorString&) {
  return (node.GetFlags() & c_grassAttribute) != 0;
}

void gmMaterialAssignment_Grass::AssignProperties(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr || m_matchingTextures.empty()) return;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxMeshElement& element = mesh->GetElement(i);
    if (!(element.GetAttributes() & c_grassCoverElementAttribute)) continue;
    const qorString texture = ElementTextureName(element);
    if (texture.empty() || m_matchingTextures.count(texture) == 0) continue;
    // The user type is read from the top byte of the attributes. Its high four bits are kept and
    // the low four replaced by the grass type: 0x35 with type 2 becomes 0x32.
    const int userType = static_cast<int>(element.GetAttributes() >> 24);
    element.SetUserType((userType & ~0xF) | m_grassType);
  }
}

// The ground keeps the shaders it has; the user type alone carries the match.
void gmMaterialAssignment_Grass::AssignShaders(gxSceneNode&) {}
