/*
 * Loads a model and rewires its mesh so that the warp-gate shader can combine a copy of the screen
 * with the model's own texture. Initialise replaces the base version completely and does not call
 * LoadModel, whose constants are those of the base class. Shader block, render behaviour and
 * textures are set on the mesh first; the tree is then optimised, parented and positioned. Unlike
 * the base loader it does not hide the model.
 */
#include "game/ui/room/GM_UIModelEffects.h"

#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/room/GM_UIModelAnimating.h"
#include "game/ui/room/GM_UIWarpGateEffectRenderBehaviour.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeBehaviour.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SurfaceProperties.h"

void gmUIModelEffects::Initialise(dbObject* object) {
  gmTextureArchive* textures = gmTextureArchive::GetInstance();
  const int savedClass = textures != nullptr ? textures->GetClassForNewTextures() : 0;
  if (textures != nullptr) textures->SetClassForNewTextures(c_textureClass);
  const qorString filename = dbUtil::Get(object, "ModelFilename", qorString());
  const qorString directory = dbUtil::Get(object, "ModelDirectory", qorString());
  gmModelArchive* archive = gmModelArchive::GetInstance();
  // Flags, lighting domain and display list are this class's constants, which hide the base ones
  // of the same name; node type and file type are inherited.
  m_displayModel = archive != nullptr ? archive->Load(gmModelDescription(filename, directory, c_flags,
                                                                         static_cast<gmManagedNodeType>(c_managedNodeType),
                                                                         c_fileType, c_lightingDomain, c_displayList))
                                      : nullptr;
  if (m_displayModel != nullptr) {
    auto* surface = dynamic_cast<gxMeshSurface*>(m_displayModel);
    // The mesh may be the root or its first child; deeper ones are not searched. If neither is a
    // mesh, the model is still placed, with its materials unchanged.
    if (surface == nullptr) surface = dynamic_cast<gxMeshSurface*>(m_displayModel->GetFirstChild());
    if (surface != nullptr) {
      gmShaderManager* shaders = gmShaderManager::GetInstance();
      unsigned int block = 0;
      if (shaders != nullptr) {
        // The group is loaded before its block is looked up by name. Without a shader manager the
        // block stays 0.
        shaders->LoadShaderGroup(gmShaderGroup_UI);
        block = shaders->GetShaderBlock(gmShaderGroup_UI, c_shaderBlock);
      }
      surface->SetRenderBehaviour(new gmUIWarpGateEffectRenderBehaviour, kBehaviourBound);
      surface->SetDisplayListIndex(c_meshDisplayList);
      gmCreatureEffectsManager* effects = gmCreatureEffectsManager::s_instance;
      gxTexture* screenCopy = effects != nullptr ? effects->GetDownsampledScreenTexture() : nullptr;
      for (int i = 0; i < surface->GetElementCount(); ++i) {
        gxMeshElement& element = surface->GetElement(i);
        if (gxGeometrySet* geometry = element.GetGeometrySet()) geometry->SetShaderBlock(block);
        if (gxSurfaceProperties* properties = element.GetSurfaceProperties()) {
          // The order matters: the model's texture moves from slot 0 to slot 1 before the screen
          // copy overwrites slot 0. Swapped, both slots would hold the screen copy. Without an
          // effects manager slot 0 becomes null.
          properties->SetTexture(1, properties->GetTexture(0));
          properties->SetTexture(0, screenCopy);
        }
      }
    }
    gxSceneOptimiser::Optimise(m_displayModel, gmUIModelAnimating::c_optimiseFlags, nullptr);
    if (m_parent != nullptr) m_displayModel->SetParent(m_parent, 0);
    m_displayModel->SetPosition(dbUtil::Get(object, "Position", mlVector3D(0.0f, 0.0f, 0.0f)));
  }
  if (textures != nullptr) textures->SetClassForNewTextures(savedClass);
}
