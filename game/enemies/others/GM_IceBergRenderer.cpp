/*
 * Loads one model and one collision mesh for each visual type and shares them between the bergs.
 * The constructor prepares the models for drawing and publishes the renderer as instance and
 * texture client; the bergs then register themselves and fetch their mesh by type. During Cull the
 * shared model is moved to each berg in turn and culled there. The register holds plain pointers,
 * so a berg must leave it before it is destroyed.
 */
#include "game/enemies/others/GM_IceBergRenderer.h"

#include "collision/PL_CollisionModelMesh.h"
#include "foundation/support/QOR_String.h"
#include "game/enemies/others/GM_CollisionMeshFile.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/models/GM_ModelDescription.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

gmIceBergRenderer* gmIceBergRenderer::s_instance = nullptr;

// A backslash is looked for first, a forward slash only when there is none.
// "miscellaneous/Iceberg/iceberg_02" gives "animation/miscellaneous/Iceberg/" and "iceberg_02";
// the + 1 keeps the separator in the directory.
void gmIceBergRenderer::SplitScenePath(const char* path, qorString& directory, qorString& name) {
  const char* cut = std::strrchr(path, '\\');
  if (cut == nullptr) cut = std::strrchr(path, '/');
  if (cut == nullptr) {
    directory = qorString("animation/");
    name = qorString(path);
    return;
  }
  directory = qorString("animation/") + qorString(path, static_cast<std::size_t>(cut - path + 1));
  name = qorString(cut + 1);
}

gmIceBergRenderer::gmIceBergRenderer() {
  SetFlags(GetFlags() | 0x2u | 0x1u);
  SetDisplayListIndex(c_displayList);
  for (int i = 0; i < c_typeCount; ++i) {
    qorString directory;
    qorString name;
    SplitScenePath(c_bergScenes[i], directory, name);
    const gmModelDescription description(name, directory, c_modelFlags, gmManagedNodeType_IncidentalScene,
                                         gmAnimationManager::c_fileTypeZip, gmAnimationManager::c_lightingDomain,
                                         c_displayList);
    m_models[i] = gmAnimationManager::LoadFile(description);
    char file[160];
    std::snprintf(file, sizeof(file), c_collisionFormat, c_bergScenes[i]);
    // Loaded before the model is tested, so a type whose model is missing still has its collision
    // mesh.
    m_collision[i] = gmCollisionMeshFile::Load(file);
    gxSceneNode* model = m_models[i];
    if (model == nullptr) continue;
    gxSceneOptimiser::OptimiseTree(model, c_optimiseFlags);
    model->SetFlags(model->GetFlags() | 0x1u | 0x2u);
    // Mesh surfaces can lie anywhere below the root, so the whole tree is walked and other nodes
    // are passed over.
    for (gxSceneNode* node = model; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(model, node, false)) {
      gxMeshSurface* surface = gxMeshSurfaceUtil::DynamicCastToMeshSurface(node);
      if (surface == nullptr) continue;
      node->SetFlags(node->GetFlags() | c_meshSurfaceFlag);
      for (int e = 0; e < surface->GetElementCount(); ++e) surface->GetElement(e).SetAttribute(c_meshElementAttribute, true);
    }
  }
  s_instance = this;
  gmIncidentalTextureClient::s_registered = this;
}

// Each pointer is cleared only while it still names this renderer, so destroying an older one
// leaves a newer one in place.
gmIceBergRenderer::~gmIceBergRenderer() {
  if (s_instance == this) s_instance = nullptr;
  if (gmIncidentalTextureClient::s_registered == this) gmIncidentalTextureClient::s_registered = nullptr;
  for (plCollisionModelMesh*& mesh : m_collision) {
    delete mesh;
    mesh = nullptr;
  }
}

void gmIceBergRenderer::RegisterIceBerg(gmCreatureIceBerg* berg) { m_register.push_back(berg); }

// Removes all entries of the berg; one that was not registered changes nothing.
void gmIceBergRenderer::UnregisterIceBerg(gmCreatureIceBerg* berg) {
  m_register.erase(std::remove(m_register.begin(), m_register.end(), berg), m_register.end());
}

plCollisionModelMesh* gmIceBergRenderer::GetIceBergCollisionModel(gmCreatureIceBerg::VisualType type) const {
  return type >= 0 && type < c_typeCount ? m_collision[type] : nullptr;
}

void gmIceBergRenderer::Cull() {
  CullBergs();
  gxSceneNode::Cull();
}

void gmIceBergRenderer::CullBergs() {
  for (gmCreatureIceBerg* berg : m_register) {
    gxSceneNode* model = GetModel(berg->GetVisualType());
    if (model == nullptr) continue;
    // The model is shared, so its transform must be set right before each Cull; otherwise it would
    // be culled at the previous berg's place.
    model->SetLocalToParentTransform(berg->GetLocalToWorldTransform());
    model->Cull();
  }
}

void gmIceBergRenderer::CaptureTextures(gxTextureGroup* group) {
  for (gxSceneNode* model : m_models)
    if (model != nullptr && group != nullptr) gmTextureGroupUtil::AddTexturesToTextureGroup(model, group, true, c_stateBlockDisplayList);
}

void gmIceBergRenderer::CompileStateBlocks(gxTextureGroup* group, gxTextureGroupRegion* region) {
  for (gxSceneNode* model : m_models)
    if (model != nullptr && group != nullptr && region != nullptr) gmTextureGroupUtil::CompileStateBlocks(model, group, region, true, c_stateBlockDisplayList);
}
