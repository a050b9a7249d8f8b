/*
 * Gives creature models a reflective look by layering their own texture over a reflection map
 * chosen by episode. Gathering the parameters also loads the map, with a fallback when its picture
 * is absent. AssignProperties then picks the reflective elements, rearranges their two texture
 * stages and marks them with an attribute. AssignShaders relies on that mark to find them again,
 * so it has to run after AssignProperties.
 */
#include "game/render/shaders/GM_MaterialAssignment_ReflectionPass1.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/data/DB_Util.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/UT_GameConfig.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

namespace gmMaterialAssignment_ReflectionPass1Impl {

constexpr const char* kMapNames[] = {"amazon1",   "antarctica", "amazon2",  "pacific1",
                                     "greenland", "spaceship",  "pacific2", "ferronis"};
constexpr const char* kMapDirectory = "reflections//";

// Before the configuration has started there is no setting to look up, so textures count as on.
bool CreatureTexturesOn() {
  if (!utGameConfig::IsStarted()) return true;
  return utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel("creatureTextures"));
}

// The texture has a picture: loaded, or its file is on the disc.
bool HasPicture(const gxTexture* texture) {
  if (texture == nullptr) return false;
  if (texture->IsLoaded()) return true;
  if (texture->GetFileName().empty()) return false;
  // Opening the file is the whole test; nothing is read from it.
  pkBinaryFileInputStream file(texture->GetFileName() + ".qtf");
  return file.Good();
}

}  // namespace gmMaterialAssignment_ReflectionPass1Impl

gmMaterialAssignment* gmMaterialAssignment_ReflectionPass1::CreationMethod() {
  return new gmMaterialAssignment_ReflectionPass1;
}

const char* gmMaterialAssignment_ReflectionPass1::GetReflectionMapName(int episode) {
  using gmMaterialAssignment_ReflectionPass1Impl::kMapNames;
  // Episodes outside 0 to 7 get the first name, so both -1 and 8 give "amazon1".
  return episode >= 0 && episode < static_cast<int>(std::size(kMapNames)) ? kMapNames[episode] : kMapNames[0];
}

// Tries the current episode's map, or episode 0's when there is no episode data, and checks for a
// picture because a texture object can exist without one.
gxTexture* gmMaterialAssignment_ReflectionPass1::LoadReflectionMap() {
  using namespace gmMaterialAssignment_ReflectionPass1Impl;
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const qorString name = qorString(kMapDirectory) + GetReflectionMapName(episode != nullptr ? episode->GetEpisode() : 0);
  gxTexture* map = GetEffectTexture(name);
  if (HasPicture(map)) return map;
  // No such map on the disc: the first episode's stands in.
  gxTexture* fallback = GetEffectTexture(qorString(kMapDirectory) + kMapNames[0]);
  // With no fallback either, the caller gets the first result, which may be null or have no
  // picture.
  if (fallback == nullptr) return map;
  // The texture without a picture is dropped from the archive. In episode 0 both names are the
  // same, and the comparison keeps the texture about to be returned from being deleted.
  if (map != nullptr && map != fallback)
    if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) archive->DeleteTexture(map);
  return fallback;
}

void gmMaterialAssignment_ReflectionPass1::GatherParameters(dbObject& object) {
  m_modelName = dbUtil::Get(&object, "ModelName", qorString());
  m_checkSpecular = dbUtil::Get(&object, "CheckSpecular", true);
  m_reflectionMap = LoadReflectionMap();
}

bool gmMaterialAssignment_ReflectionPass1::Suits(const gxSceneNode& node, const qorString& modelName) {
  if (!m_modelName.empty() && !EqualIgnoringCase(modelName, m_modelName)) return false;
  return gmMaterialAssignment::Suits(node, modelName);
}

// With the specular check off, every element passes, even one without surface properties, so
// callers must still test for null.
bool gmMaterialAssignment_ReflectionPass1::SuitsElement(gxMeshElement& element) {
  if (!m_checkSpecular) return true;
  const gxSurfaceProperties* surface = element.GetSurfaceProperties();
  if (surface == nullptr) return false;
  const gxColor& specular = surface->GetMaterial().specular;
  return specular.r > 0.0f || specular.g > 0.0f;
}

// Expects slot 0 to hold the element's own texture on entry, since that is what moves to the
// second stage.
void gmMaterialAssignment_ReflectionPass1::AssignProperties(gxSceneNode& node) {
  using namespace gmMaterialAssignment_ReflectionPass1Impl;
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  const bool textures = CreatureTexturesOn();
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxMeshElement& element = mesh->GetElement(i);
    if (!SuitsElement(element) || element.GetSurfaceProperties() == nullptr) continue;
    gxSurfaceProperties& surface = *element.GetSurfaceProperties();
    element.SetAttribute(c_reflectiveElementAttribute, true);
    surface.SetAttribute(gxSurfaceProperties::kAttributeSecondGroup, true);
    // The own texture, its blend and its clamp are copied to stage 1 before stage 0 is overwritten
    // below; in the other order they would be lost.
    surface.SetTexture(1, surface.GetTexture(0));
    gxRenderStatePackedGroup& stage0 = surface.GetRenderStateGroup(0);
    gxRenderStatePackedGroup& stage1 = surface.GetRenderStateGroup(1);
    stage1.SetPixelBlend(gxPixelBlend_AddAlpha);
    stage1.SetTextureBlend(stage0.GetTextureBlend());
    stage1.SetTextureClamp(stage0.GetTextureClamp());
    surface.SetTexture(0, m_reflectionMap);
    stage0.SetPixelBlend(gxPixelBlend_Opaque);
    stage0.SetTextureBlend(0);
    stage0.SetTextureClamp(3);
    // With creature textures off, the second layer loses its picture and the reflection map
    // remains in slot 0.
    if (!textures) surface.SetTexture(1, nullptr);
  }
}

void gmMaterialAssignment_ReflectionPass1::AssignShaders(gxSceneNode& node) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  const unsigned int block = LoadShaderBlock(gmShaderGroup_Creatures_Opaque1, "gmShader_FirstPassReflection");
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxMeshElement& element = mesh->GetElement(i);
    // Elements that AssignProperties passed over keep the shader block they already had.
    if (!(element.GetAttributes() & c_reflectiveElementAttribute)) continue;
    if (gxGeometrySet* set = element.GetGeometrySet()) set->SetShaderBlock(block);
  }
}
