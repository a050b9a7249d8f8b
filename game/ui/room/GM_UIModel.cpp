/*
 * Loads a model tree through the model archive, hangs it hidden under the parent, and lets callers
 * show it or put a texture on its text areas. The parent must be set before Initialise, since
 * LoadModel attaches the tree only then. The loaded tree belongs to this object until Release
 * hands it back. A failed load leaves the display model null, and the methods here accept that by
 * doing nothing.
 */
#include "game/ui/room/GM_UIModel.h"

#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/room/GM_UIDepthWriteBehaviour.h"
#include "game/ui/room/GM_Visitor_ForEachNodeInTreeWithName.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeBehaviour.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VisitorApplyPixelBlend.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachElementWithTexture.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"
#include "graphics/scene/GX_VisitorApplyTexture.h"

namespace {

constexpr int kAdditiveBlend = 4;

// Gives every node it visits its own depth-write behaviour, bound to it, and counts them.
class gmUIModelApplyDepthWrite : public gxVisitor_SceneNode {
 public:
  void Visit(gxSceneNode& node) const override {
    // The behaviour is allocated per visit because a bound one is deleted with its node; sharing
    // one between nodes would delete it twice.
    node.SetRenderBehaviour(new gmUIDepthWriteBehaviour, kBehaviourBound);
    ++m_count;
  }
  mutable int m_count = 0;
};

}  // namespace

gmUIModel::~gmUIModel() {
  Release(m_displayModel);
}

// Takes the pointer by reference and nulls it, so a second call does nothing. Without an archive
// the tree is deleted directly.
void gmUIModel::Release(gxSceneNode*& node) {
  if (node == nullptr) return;
  if (gmModelArchive* archive = gmModelArchive::GetInstance()) {
    archive->ReleaseAndRemoveFromCache(*node);
  } else {
    delete node;
  }
  node = nullptr;
}

void gmUIModel::Initialise(dbObject* object) {
  LoadModel(object);
}

void gmUIModel::LoadModel(dbObject* object) {
  gmTextureArchive* textures = gmTextureArchive::GetInstance();
  // The archive's texture class is global state: it is saved here, switched for the load and put
  // back at the end, also when the load fails. An early return in between would leave later
  // textures in the room's class.
  const int savedClass = textures != nullptr ? textures->GetClassForNewTextures() : 0;
  if (textures != nullptr) textures->SetClassForNewTextures(c_textureClass);
  const qorString filename = dbUtil::Get(object, "ModelFilename", qorString());
  const qorString directory = dbUtil::Get(object, "ModelDirectory", qorString());
  // The directory must match exactly, final slash included, to get 0x18; any other string gets
  // 0x98.
  const int flags = directory == c_gizmiteDirectory ? c_flagsGizmite : c_flags;
  const gmModelDescription description(filename, directory, flags, static_cast<gmManagedNodeType>(c_managedNodeType),
                                       c_fileType, c_lightingDomain, c_displayList);
  gmModelArchive* archive = gmModelArchive::GetInstance();
  m_displayModel = archive != nullptr ? archive->Load(description) : nullptr;
  if (m_displayModel != nullptr) {
    if (m_parent != nullptr) m_displayModel->SetParent(m_parent, 0);
    m_displayModel->SetPosition(dbUtil::Get(object, "Position", mlVector3D(0.0f, 0.0f, 0.0f)));
    SetNodeVisible(m_displayModel, false);
  }
  if (textures != nullptr) textures->SetClassForNewTextures(savedClass);
}

void gmUIModel::SetNodeVisible(gxSceneNode* node, bool visible) {
  if (node == nullptr) return;
  // Both bits change together and the rest stay: flags 0x13 become 0x10 when hidden and 0x13 again
  // when shown.
  node->SetFlags(visible ? (node->GetFlags() | c_visibleBits) : (node->GetFlags() & ~c_visibleBits));
}

void gmUIModel::SetVisible(bool visible) {
  SetNodeVisible(m_displayModel, visible);
}

void gmUIModel::PlayAnim(const std::string&, bool) {}

anAnimationController* gmUIModel::GetModelAnimController(const std::string&) {
  return nullptr;
}

void gmUIModel::ApplyTextureToMeshSurface(gxTexture* texture, const std::string& nodeName) {
  if (m_displayModel == nullptr) return;
  const gxVisitor_ApplyTexture applyTexture(texture, 0);
  const gxVisitor_ForEachSurfaceProperties toProperties(applyTexture);
  const gxVisitor_ForEachElementWithTexture textElements(toProperties, c_textSurfaceTexture);
  const gxVisitor_ForEachMeshSurface textSurfaces(textElements);
  gmVisitor_ForEachNodeInTreeWithName(nodeName, textSurfaces).Visit(*m_displayModel);

  // This pass has no texture filter, so every element of the named nodes turns additive, not just
  // those that received the texture.
  const gxVisitor_ApplyPixelBlend additive(kAdditiveBlend);
  const gxVisitor_ForEachSurfaceProperties blendProperties(additive);
  const gxVisitor_ForEachElement blendElements(blendProperties);
  const gxVisitor_ForEachMeshSurface blendSurfaces(blendElements);
  gmVisitor_ForEachNodeInTreeWithName(nodeName, blendSurfaces).Visit(*m_displayModel);

  // Each node its own behaviour: the scene deletes a bound behaviour with the node that holds it.
  const gmUIModelApplyDepthWrite depthWrite;
  gmVisitor_ForEachNodeInTreeWithName(nodeName, depthWrite).Visit(*m_displayModel);
}
