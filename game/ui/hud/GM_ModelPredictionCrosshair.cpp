/*
 * Steers a model in the game scene as the aim reticle. The constructor loads the model and
 * AdoptModel collects its meshes by name; Update then picks up to one mesh per weapon slot,
 * decides whether the reticle shows, and has Place move, scale and colour it. Two node flags carry
 * the result to the scene: selected tells which meshes take part, drawn whether they appear. Both
 * slots may end up with the same mesh, so the order in which they are handled decides its colour.
 */
#include "game/ui/hud/GM_ModelPredictionCrosshair.h"

#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/flow/models/GM_ModelDescription.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/cameras/GM_View.h"
#include "game/ui/hud/GM_CrosshairUtil.h"
#include "game/ui/hud/GM_HUD.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/render/textures/GM_TextureArchiveDirectoryContext.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "graphics/scene/GX_SceneOptimiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The order is tied to the weapon data: crosshair index n picks entry n - 1, so 1 and 9 both give
// "ret_blaster" and 25 gives "secondary". An entry inserted in the middle would shift the meshes
// of all weapons after it.
const char* const gmModelPredictionCrosshair::c_meshNames[c_meshCount] = {
    "ret_blaster",  "ret_spread",   "ret_missile",  "ret_laser",    "ret_flame",    "ret_pulse",    "ret_mortar",
    "ret_shock",    "ret_blaster",  "ret_rail",     "ret_needle",   "ret_scatter",  "ret_burst",    "ret_arc",
    "ret_seeker",   "ret_beam",     "ret_grenade",  "ret_cannon",   "ret_storm",    "ret_pierce",   "ret_ring",
    "ret_nova",     "ret_vortex",   "primary",      "secondary"};

namespace gmModelPredictionCrosshairImpl {

constexpr int kManagedNodeType = 15;
constexpr int kLoadDisplayList = 30;
constexpr unsigned int kOptimiseFlags = 0x20000000;

bool SameName(const qorString& nodeName, const char* name) {
  return qorStringEquals(nodeName, name);
}

}  // namespace gmModelPredictionCrosshairImpl

using namespace gmModelPredictionCrosshairImpl;

gmModelPredictionCrosshair::gmModelPredictionCrosshair(const mlVector2D& position, gmHUD* hud, unsigned short bit)
    : gmHUDComponent(position, hud, bit) {
  gmModelArchive* models = gmModelArchive::GetInstance();
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  gxSceneNode* model = nullptr;
  if (models != nullptr && archive != nullptr) {
    // The archive's class is a shared setting: it is changed for this load only and put back, so
    // that textures loaded later by other code do not get the reticle's class.
    const int previousClass = archive->GetClassForNewTextures();
    archive->SetClassForNewTextures(c_textureClass);
    gmTextureArchiveDirectoryContext context(c_textureFolder);
    model = models->Load(gmModelDescription("reticle", "/FXModels/", gmModelDescription::c_optimise, gmManagedNodeType_None,
                                            gmModelDescription::c_fileTypeBinary, -1, kLoadDisplayList));
    archive->SetClassForNewTextures(previousClass);
  }
  // Without a model the mesh entries stay null, so Update finds nothing to choose and does not
  // call Place.
  if (model == nullptr) {
    qorPlatformOutputDebugString("HUD: the crosshair model \"/FXModels/reticle\" is missing\n");
    return;
  }
  gxSceneOptimiser::Optimise(model, kOptimiseFlags, nullptr);
  model->SetDisplayListIndex(gmCrosshairUtil::c_displayList);
  // The model goes into the scene tree, and the destructor here does not delete it.
  if (gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance()) trees->AttachNode(model, kManagedNodeType);
  // Moves with its own second-field transform.
  auto* interpolator = new gxSceneNodeMotionInterpolator(model);
  interpolator->SetDisplayListIndex(gmCrosshairUtil::c_displayList);
  AdoptModel(model);
}

gmModelPredictionCrosshair::~gmModelPredictionCrosshair() = default;

// Fills one entry per name. A name that the tree lacks, or that belongs to a node of another kind,
// leaves its entry null and the remaining meshes still work; a null model clears all entries.
void gmModelPredictionCrosshair::AdoptModel(gxSceneNode* model) {
  m_model = model;
  for (int i = 0; i < c_meshCount; ++i) {
    m_meshes[i] = nullptr;
    gxSceneNode* node = model != nullptr ? model->FindNode(c_meshNames[i], SameName) : nullptr;
    gxMeshSurface* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(node);
    if (mesh == nullptr) continue;
    // Entries 0 and 8 name one node: met first as entry 0, it is prepared then and turned as entry 8, so
    // that every mesh faces the camera once turned.
    const bool seen = i == 8 && mesh == m_meshes[0];
    if (!seen) {
      gmCrosshairUtil::PrepareMesh(mesh, kManagedNodeType);
      gmCrosshairUtil::UseConstantMaterialShader(mesh);
    }
    if (i != 0) mesh->Rotate(mlAxis::Z, std::numbers::pi_v<float> / 2.0f);
    // Left out of the scene walk until a slot's weapon chooses it.
    gmCrosshairUtil::SetFlag(mesh, c_flagSelected, false);
    m_meshes[i] = mesh;
  }
  m_visible = true;
  m_aimPoint = mlVector3DZero;
  // Choices made from an earlier model are dropped, so that the next Update does not write flags
  // to meshes that may be gone.
  m_primaryMesh = nullptr;
  m_secondaryMesh = nullptr;
}

// An aim point 30 away with k = 0.5 gives min(16, 28) * 0.5 = 8; one nearer than 2 gives 0, the
// camera's own position.
float gmModelPredictionCrosshair::PlacementDistance(float distance, float k) {
  return std::max(std::min(c_maxDistance, distance - c_nearGap), 0.0f) * k;
}

// At 90 degrees and k = 1 the size runs from 2 at distance 0 down to 1.3, reached at about 97:
// distance 50 gives 2 * 0.9 * 0.9 = 1.62. A narrower view magnifies the scene, which the
// fieldOfView factor offsets: at 45 degrees the same aim gives 0.81.
float gmModelPredictionCrosshair::TargetScale(float aimDistance, float fieldOfView, float k) {
  const float r = std::clamp(aimDistance, 0.0f, c_farAim);
  const float near = (c_farAim - r) / c_farAim;
  const float s = std::clamp(2.0f * near * near, 1.3f, 4.0f);
  return s * (fieldOfView / 90.0f) * k;
}

// Lasts only until the next Update, which sets the drawn flag of the chosen meshes again. The
// selected flags stay as they are.
void gmModelPredictionCrosshair::HideAll() {
  for (gxMeshSurface* mesh : m_meshes) gmCrosshairUtil::SetFlag(mesh, c_flagDrawn, false);
}

void gmModelPredictionCrosshair::Update(float) {
  // A mesh chosen last time may still have its drawn flag; losing the selected flag is what takes
  // it out of the scene when the weapon changes. This has to happen before the pointers are
  // cleared.
  gmCrosshairUtil::SetFlag(m_primaryMesh, c_flagSelected, false);
  gmCrosshairUtil::SetFlag(m_secondaryMesh, c_flagSelected, false);
  m_primaryMesh = nullptr;
  m_secondaryMesh = nullptr;
  gmMorphonCreature* creature = GetPlayerCreature();
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  for (int slot = 0; slot < 2 && creature != nullptr; ++slot) {
    const gmGizmiteAbility* ability = creature->GetGizmiteAbility(slot);
    if (ability == nullptr || !ability->IsGizmiteWeapon()) continue;
    const gmMetaGameGizmiteStaticData* record =
        data != nullptr ? data->GetGizmiteStaticData(ability->GetMetaGameType()) : nullptr;
    // The index counts from 1; 0, also used when there is no record, means no reticle for this
    // slot.
    const int index = record != nullptr ? record->m_crosshairIndex : 0;
    if (index < 1 || index > c_meshCount) continue;
    // A reference, so that the assignment writes the member for this slot. It may become null if
    // the model lacks that mesh.
    gxMeshSurface*& chosen = slot == 0 ? m_primaryMesh : m_secondaryMesh;
    chosen = m_meshes[index - 1];
    gmCrosshairUtil::SetFlag(chosen, c_flagSelected, true);
  }
  const gmPlayerHUD* playerHUD = GetPlayerHUD();
  const gmView* view = playerHUD != nullptr ? playerHUD->GetView() : nullptr;
  // The scene draws these meshes, not the HUD, so the HUD's component mask has to be applied here
  // by hand.
  m_visible = GetHUD() != nullptr && (GetHUD()->GetVisibleMask() & GetBit()) != 0;
  if (creature != nullptr && !creature->GetMorphonData().aiming) m_visible = false;
  if (view != nullptr && gmCrosshairUtil::HidesCrosshairs(view->GetCameraScriptType())) m_visible = false;
  // These tests are also what Place relies on: it uses the creature, the player HUD and the view
  // without checking them again. While the reticle is hidden it keeps its last place.
  if (m_visible && creature != nullptr && view != nullptr && (m_primaryMesh != nullptr || m_secondaryMesh != nullptr)) {
    const gmMorphonData& aim = creature->GetMorphonData();
    m_aimPoint = aim.aimPoint;
    m_aimDistance = aim.aimDistance;
    Place();
  }
  gmCrosshairUtil::SetFlag(m_primaryMesh, c_flagDrawn, m_visible);
  gmCrosshairUtil::SetFlag(m_secondaryMesh, c_flagDrawn, m_visible);
}

// Puts the model on the line from the camera to the aim point, then eases its size and colours the
// chosen meshes. Call it only with a creature, a player HUD and a view present. An early return
// leaves position, size and colour unchanged.
void gmModelPredictionCrosshair::Place() {
  gmMorphonCreature* creature = GetPlayerCreature();
  const gmView* view = GetPlayerHUD()->GetView();
  const gmCamera* camera = view->GetCamera();
  if (m_model == nullptr || camera == nullptr) return;
  const mlTransform* cameraTransform = camera->GetLocalToParentTransform();
  const mlVector3D c = cameraTransform != nullptr ? cameraTransform->GetTranslation() : mlVector3DZero;
  const mlVector3D d = m_aimPoint - c;
  const float dist = d.Magnitude();
  // An aim point on the camera gives no direction: the reticle stays where it was.
  if (!(dist > 0.0f) || !(m_aimDistance > 0.0f)) return;
  const mlVector3D dir = d * (1.0f / dist);
  mlVector3D target = mlVector3DZero;
  creature->GetTargetPosition(0, target);
  const float playerDist = (target - c).Magnitude();
  float k = 1.0f;
  const int state = creature->GetMorphonData().movementState;
  const bool aimingState = state == 0 || state == 1 || state == 2 || state == 3 || state == 5 || state == 6 || state == 9;
  // With this camera type, an aim point nearer than the player's own target position pulls the
  // reticle in. k scales both distance and size, so the reticle comes closer without looking
  // bigger: aim distance 3 against 6 gives k = 0.5. The lower limit of 0.1 keeps it from shrinking
  // to nothing.
  if (view->GetCameraScriptType() == 6 && aimingState && m_aimDistance < playerDist && playerDist > 0.0f) {
    k = std::clamp(m_aimDistance / playerDist, 0.1f, 1.0f);
  }
  m_lastPlacement = c + dir * PlacementDistance(dist, k);
  m_model->SetPosition(m_lastPlacement);
  m_model->SetOrientation(cameraTransform != nullptr ? cameraTransform->GetRotation() : mlQuaternionIdentity);
  const float s = TargetScale(m_aimDistance, camera->GetFieldOfView(), k);
  const mlTransform* own = m_model->GetLocalToParentTransform();
  const float current = own != nullptr ? own->GetScale() : 1.0f;
  // Covers 40 percent of the remaining gap per call, whatever the time step: from 1 toward 2 it
  // goes 1.4, then 1.64. The position is set at once, without easing.
  m_model->SetScale(current + 0.4f * (s - current));
  // gxColor takes red, green, blue, then alpha.
  const gxColor targeted(0.96f, 0.2f, 0.2f, 1.0f);
  const gxColor primary(73.0f / 255.0f, 178.0f / 255.0f, 234.0f / 255.0f, 1.0f);
  const gxColor secondary(53.0f / 255.0f, 137.0f / 255.0f, 219.0f / 255.0f, 1.0f);
  const gmMorphonData& aim = creature->GetMorphonData();
  // The secondary colour last: a mesh chosen for both slots shows it.
  gmCrosshairUtil::Colour(m_primaryMesh, aim.targetFlags[0] ? targeted : primary);
  gmCrosshairUtil::Colour(m_secondaryMesh, aim.targetFlags[1] ? targeted : secondary);
}

// Empty because the meshes are nodes of the game scene, which draws them.
void gmModelPredictionCrosshair::DoRender() {}
