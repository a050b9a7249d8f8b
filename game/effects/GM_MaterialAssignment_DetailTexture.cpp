/*
 * Turns one rule's parameters into an entry of the detail-texture manager, then stamps that
 * entry's index on the mesh elements it applies to. GatherParameters has to run first: it fills
 * the name set that Suits and AssignProperties both test through Matches, and the index that
 * AssignProperties writes. Suits stops at the first matching element; AssignProperties walks the
 * elements again and marks only those that match.
 */
#include "game/effects/GM_MaterialAssignment_DetailTexture.h"

#include "files/PK_Directory.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/effects/GM_DetailTextureManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/flow/models/GM_MaterialAssignmentArchive.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/device/GX_TextureArchive.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"

gmMaterialAssignment* gmMaterialAssignment_DetailTexture::CreationMethod() {
  return new gmMaterialAssignment_DetailTexture;
}

void gmMaterialAssignment_DetailTexture::GatherParameters(dbObject& object) {
  const qorString matching = qorStringToUppercase(dbUtil::Get(&object, "MatchingTextures", qorString()));
  const qorString detailName = qorStringToUppercase(dbUtil::Get(&object, "DetailTexture", qorString()));
  m_matchingTextures.clear();
  dbUtil::StringSplit(matching, ",", m_matchingTextures);
  const float fadeEnd = dbUtil::Get(&object, "AlphaFadeEnd", c_defaultFadeEnd);
  gmDetailTextureManager* manager = gmDetailTextureManager::s_instance;
  // The name set is already filled here, so without a manager Suits can still accept a node; the
  // index left at -1 is what stops AssignProperties.
  if (manager == nullptr) return;
  gxTexture* texture = nullptr;
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // Push and pop bracket the lookup, so the episode's directory is in force only while the archive
  // resolves the name. Without an episode a default string is pushed, which keeps the pop paired.
  pkDirectory::Instance().Push(episode != nullptr ? episode->GetEpisodeDirectoryName() : qorString());
  if (gxTextureArchive* archive = gxTextureArchive::GetInstance()) texture = archive->GetTexture(detailName.c_str());
  pkDirectory::Instance().Pop();
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
    if (gxTextureGroup* group = tree->GetTextureGroup(gmManagedNodeType_StaticScene))
      if (texture != nullptr) group->AddTexture(texture);
  m_detailIndex =
      manager->AddDetail(fadeEnd, texture, gmGetDatabaseFilename_StaticSceneMaterialAssignment().c_str());
}

bool gmMaterialAssignment_DetailTexture::Matches(const gxMeshElement& element) const {
  const qorString texture = ElementTextureName(element);
  // An element without a texture name must not match, even if the split list holds an empty entry.
  return !texture.empty() && m_matchingTextures.count(texture) != 0;
}

bool gmMaterialAssignment_DetailTexture::Suits(const gxSceneNode& node, const qorString&) {
  if (!(node.GetFlags() & gxSceneNode::kNodeMeshSurface)) return false;
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return false;
  for (int i = 0; i < mesh->GetElementCount(); ++i)
    if (Matches(mesh->GetElement(i))) return true;
  return false;
}

void gmMaterialAssignment_DetailTexture::AssignProperties(gxSceneNode& node) {
  if (m_detailIndex < 0) return;
  node.SetFlags(node.GetFlags() | c_nodeFlag);
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxMeshElement& element = mesh->GetElement(i);
    if (!Matches(element)) continue;
    // The user type is the top byte of the attributes. User type 13 with detail index 2 gives 13 %
    // 8 = 5, then 5 + 16 = 21. The modulo drops an index set earlier, and 31 is the largest index
    // that fits the byte.
    const int userType = static_cast<int>(element.GetAttributes() >> 24);
    element.SetUserType(userType % 8 + m_detailIndex * 8);
    element.SetAttribute(c_elementAttribute, true);
  }
}
