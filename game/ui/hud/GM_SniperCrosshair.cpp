/*
 * Shows the sniper sight as six models in the game scene, shared by all instances through static
 * arrays and a reference count. The first instance loads them: LoadModel wraps a model in a node
 * and attaches it to the scene, and AdoptNode finds its mesh and sets its colour and blend.
 * Optimise is a separate step for after loading. Update then puts all the nodes at one point in
 * front of the camera and switches the meshes on or off; the last instance to go clears the
 * arrays.
 */
#include "game/ui/hud/GM_SniperCrosshair.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/flow/models/GM_ModelDescription.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/cameras/GM_View.h"
#include "game/ui/hud/GM_CrosshairUtil.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderStateBlockUtility.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "graphics/scene/GX_SceneOptimiser.h"

#include <cmath>
#include <numbers>

// The arrays share their index with kModels. An entry stays null when its model did not load, so
// loops over them have to allow for gaps.
int gmSniperCrosshair::s_referenceCount = 0;
gxSceneNode* gmSniperCrosshair::s_nodes[c_modelCount] = {};
gxMeshSurface* gmSniperCrosshair::s_meshes[c_modelCount] = {};

namespace gmSniperCrosshairImpl {

// `blend` goes unchanged to SetPixelBlend for the mesh's elements.
struct SniperModel {
  const char* name;
  gxColor colour;
  int blend;
};
// gxColor takes red, green, blue, then alpha.
const SniperModel kModels[gmSniperCrosshair::c_modelCount] = {
    {"indi_dd1", gxColor(0.341f, 0.062f, 0.0f, 1.0f), 10},
    {"indi_d2", gxColor(1.0f, 0.71f, 0.64f, 0.12f), 2},
    {"Rengefinder2", gxColor(1.0f, 0.78f, 0.612f, 1.0f), 10},
    {"indicator_c2", gxColor(0.4f, 0.4f, 0.4f, 1.0f), 2},
    {"indicator_c3", gxColor(0.0f, 0.0f, 0.0f, 1.0f), 2},
    {"indicator_c4", gxColor(0.0f, 0.0f, 0.0f, 1.0f), 2},
};

constexpr int kSniperNodeType = 6;
constexpr int kSniperLoadList = 30;
constexpr int kTextureClass = 7;

// States 9 and 11 lie between the hiding ones but keep the sight, so this cannot be turned into a
// range test.
bool HidesSight(int movementState) {
  return movementState == 8 || movementState == 10 || movementState == 12 || movementState == 13 ||
         movementState == 14 || movementState == 15;
}

}  // namespace gmSniperCrosshairImpl

using namespace gmSniperCrosshairImpl;

gmSniperCrosshair::gmSniperCrosshair(const mlVector2D& position, gmHUD* hud, unsigned short bit)
    : gmHUDComponent(position, hud, bit) {
  // Only the first sight loads. A model that failed to load is not tried again until all sights
  // are gone and a new one is made.
  if (s_referenceCount == 0) {
    for (int i = 0; i < c_modelCount; ++i) LoadModel(kModels[i].name, i, kModels[i].colour, kModels[i].blend);
  }
  ++s_referenceCount;
}

gmSniperCrosshair::~gmSniperCrosshair() {
  // The models stay in the level's scene tree, which frees them with the level: the last sight forgets them
  // so that no later sight uses them once they are gone.
  if (--s_referenceCount > 0) return;
  s_referenceCount = 0;
  for (int i = 0; i < c_modelCount; ++i) {
    s_nodes[i] = nullptr;
    s_meshes[i] = nullptr;
  }
}

gxSceneNode* gmSniperCrosshair::GetNode(int index) {
  return index >= 0 && index < c_modelCount ? s_nodes[index] : nullptr;
}

gxMeshSurface* gmSniperCrosshair::GetMesh(int index) {
  return index >= 0 && index < c_modelCount ? s_meshes[index] : nullptr;
}

// Loads one model and hands it to AdoptNode. The texture class is switched for this load only. If
// the model is missing, its entries stay null and the other models are still loaded.
void gmSniperCrosshair::LoadModel(const char* name, int index, const gxColor& colour, int blend) {
  gmModelArchive* models = gmModelArchive::GetInstance();
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  gxSceneNode* model = nullptr;
  if (models != nullptr && archive != nullptr) {
    const int previousClass = archive->GetClassForNewTextures();
    archive->SetClassForNewTextures(kTextureClass);
    model = models->Load(gmModelDescription(name, "/FXModels/", gmModelDescription::c_optimise,
                                            static_cast<gmManagedNodeType>(kSniperNodeType),
                                            gmModelDescription::c_fileTypeBinary, -1, kSniperLoadList));
    archive->SetClassForNewTextures(previousClass);
  }
  if (model == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("HUD: the sniper model \"%s\" is missing\n", name));
    return;
  }
  model->SetDisplayListIndex(gmCrosshairUtil::c_displayList);
  // Update overwrites the position, orientation and scale of this outer node, so the model below
  // it keeps its own transform. AdoptNode counts on this extra level when it looks for the mesh.
  gxSceneNode* node = new gxSceneNode;
  model->SetParent(node, gxSceneNode::kLastChild);
  if (gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance()) trees->AttachNode(node, kSniperNodeType);
  auto* interpolator = new gxSceneNodeMotionInterpolator(node);
  interpolator->SetDisplayListIndex(gmCrosshairUtil::c_displayList);
  AdoptNode(index, node, colour, blend);
}

// Expects the mesh as the first child of the node's first child, which is the model. If something
// else is there, the mesh entry becomes null, but the node is still recorded and placed by Update.
// An index outside the array is ignored.
void gmSniperCrosshair::AdoptNode(int index, gxSceneNode* node, const gxColor& colour, int blend) {
  if (index < 0 || index >= c_modelCount) return;
  s_nodes[index] = node;
  gxSceneNode* first = node != nullptr && node->GetFirstChild() != nullptr ? node->GetFirstChild()->GetFirstChild()
                                                                           : nullptr;
  gxMeshSurface* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(first);
  s_meshes[index] = mesh;
  if (mesh == nullptr) return;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxSurfaceProperties* properties = mesh->GetElement(i).GetSurfaceProperties();
    if (properties == nullptr) continue;
    // A copy: the new colour takes effect only through SetMaterial below.
    gxMaterial material = properties->GetMaterial();
    material.diffuse = colour;
    // The colour first: a new material may choose the blend itself.
    properties->SetMaterial(material);
    properties->GetRenderStateGroup(0).SetPixelBlend(blend);
  }
  gmCrosshairUtil::PrepareMesh(mesh, kSniperNodeType);
}

// Needs the models loaded, since it passes over null entries and does nothing without meshes. The
// device's 32-bit vertex colour option is on only while the meshes are optimised, then returns to
// its former value so that other code is not affected.
void gmSniperCrosshair::Optimise() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  const bool previous = device != nullptr && device->GetRenderOption(gxRenderOption_VertexColour32Bit);
  if (device != nullptr) device->SetRenderOption(gxRenderOption_VertexColour32Bit, true);
  for (gxMeshSurface* mesh : s_meshes) {
    if (mesh == nullptr) continue;
    gxSceneOptimiser::OptimiseTree(mesh, 0x20200);
    // Always over the scene.
    for (int i = 0; i < mesh->GetElementCount(); ++i) {
      if (void* block = mesh->GetElement(i).GetCurrentRenderStateBlock())
        gxRenderStateBlockUtility::SetDepthTestEnable(block, false);
    }
  }
  if (device != nullptr) device->SetRenderOption(gxRenderOption_VertexColour32Bit, previous);
}

// Affects all sights, as the meshes are shared, and lasts until the next Update sets the flags
// again.
void gmSniperCrosshair::HideAll() {
  for (gxMeshSurface* mesh : s_meshes) gmCrosshairUtil::SetFlag(mesh, gmCrosshairUtil::c_flagDrawn, false);
}

// Decides whether the sight shows, places the nodes and sets the drawn flags. The nodes are
// shared, so with several sights the last one updated determines place and visibility. The HUD's
// component mask is not consulted here.
void gmSniperCrosshair::Update(float) {
  gmMorphonCreature* creature = GetPlayerCreature();
  const gmPlayerHUD* playerHUD = GetPlayerHUD();
  const gmView* view = playerHUD != nullptr ? playerHUD->GetView() : nullptr;
  m_visible = true;
  if (creature != nullptr && (HidesSight(creature->GetMorphonData().movementState) || creature->IsRagdoll()))
    m_visible = false;
  if (view != nullptr) {
    if (gmCrosshairUtil::HidesCrosshairs(view->GetCameraScriptType())) m_visible = false;
  }
  const gmCamera* camera = view != nullptr ? view->GetCamera() : nullptr;
  // Without a creature or a camera the nodes stay where they were, while the flags at the end
  // still follow m_visible.
  if (m_visible && creature != nullptr && camera != nullptr) {
    m_aimPoint = creature->GetMorphonData().aimPoint;
    m_aimDistance = creature->GetMorphonData().aimDistance;
    const mlTransform* transform = camera->GetLocalToParentTransform();
    const mlVector3D c = transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
    mlVector3D direction = m_aimPoint - c;
    // An aim point on the camera gives no direction; the nodes then keep their last placement.
    if (direction.NormaliseSafe()) {
      // A quarter turn about z is combined with the camera's rotation, so the models face the
      // camera upright for their own axes.
      const mlQuaternion turn(mlAxis::Z, -std::numbers::pi_v<float> / 2.0f);
      const mlQuaternion rotation = (transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity) * turn;
      // The field of view is in degrees, so dividing by 360 instead of 180 gives the tangent of
      // half the angle. What the camera sees at a fixed distance grows by that same factor, so the
      // sight keeps its size on screen while zooming: 90 degrees gives 1, 60 gives about 0.58.
      const float scale = std::tan(camera->GetFieldOfView() * std::numbers::pi_v<float> / 360.0f);
      for (gxSceneNode* node : s_nodes) {
        if (node == nullptr) continue;
        node->SetPosition(c + direction * c_distance);
        node->SetOrientation(rotation);
        node->SetScale(scale);
      }
    }
  }
  // Runs in hidden states too, since this is what switches the meshes off.
  for (gxMeshSurface* mesh : s_meshes) gmCrosshairUtil::SetFlag(mesh, gmCrosshairUtil::c_flagDrawn, m_visible);
}

// Empty because the scene draws the models; this component only moves them and sets their flags.
void gmSniperCrosshair::DoRender() {}
