/*
 * Runs the companion select screen: two rings of symbols, a plinth that shows one of twelve
 * models, and the loadout buttons with their energy gauge. StartUp binds the room's nodes to
 * motion states and must come first; most other methods set targets on those states, which Update
 * then carries out. Companions are single bits of 64-bit masks. LayOutRing turns such masks into
 * ring slots, StepRing and FocusRing move the highlight, and SetModelState shows the matching
 * model. Shutdown hands the models back to their former parents.
 */
#include "game/ui/room/GM_UIGizmiteEffects.h"

#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "foundation/maths/ML_Axis.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/room/GM_UIGizmiteLightSetupBehaviour.h"
#include "game/ui/room/GM_UIRoomModelAccess.h"
#include "game/ui/room/GM_Visitor_SetTexturePalette.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VisitorApplyDisplayListIndex.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

gmUIGizmiteEffects* gmUIGizmiteEffects::m_instance = nullptr;

namespace gmUIGizmiteEffectsImpl {

struct Piece {
  const char* name;
  float lift;  // c_theZOffset: raised by this at start-up, so that a drop brings it home
};

// c_theNodeNames with c_theZOffset.
constexpr Piece c_theNodeNames[gmUIGizmiteEffects::c_pieceCount] = {
    {"S_Gizm_Glow", 0.0f},         {"A_Gizm_Fluff_01", 0.0f},     {"A_Gizm_Fluff_02", 0.0f},
    {"A_Gizm_R1_B", 15.0f},        {"A_Gizm_R2_B", 15.0f},        {"A_Gizm_L1_B", 15.0f},
    {"A_Gizm_L2_B", 15.0f},        {"A_Gizm_R1_Text", 15.0f},     {"A_Gizm_R2_Text", 15.0f},
    {"A_Gizm_L1_Text", 15.0f},     {"A_Gizm_L2_Text", 15.0f},     {"A_Gizmite", -8.0f},
    {"A_Gizmteam_base_01", 10.0f}, {"A_Gizmteam_base_02", 10.0f}, {"A_Gizmteam_base_03", 10.0f},
    {"A_Gizmteam_base_04", 10.0f}, {"A_Gizmteam_base_05", 10.0f}, {"A_Gizm_R1_10", 15.0f},
    {"A_Gizm_R1_20", 15.0f},       {"A_Gizm_R1_40", 15.0f},       {"A_Gizm_R2_10", 15.0f},
    {"A_Gizm_R2_20", 15.0f},       {"A_Gizm_R2_40", 15.0f},       {"A_Gizm_L1_10", 15.0f},
    {"A_Gizm_L1_20", 15.0f},       {"A_Gizm_L1_40", 15.0f},       {"A_Gizm_L2_10", 15.0f},
    {"A_Gizm_L2_20", 15.0f},       {"A_Gizm_L2_40", 15.0f},       {"A_Power_VLC_10", 15.0f},
    {"A_Power_VLC_20", 15.0f},     {"A_Power_VLC_30", 15.0f},     {"A_Power_VLC_40", 15.0f},
    {"A_Power_VLC_50", 15.0f},     {"A_Power_VLC_60", 15.0f},     {"A_Power_VLC_70", 15.0f},
    {"A_Power_VLC_80", 15.0f},     {"A_Power_VLC_90", 15.0f},     {"A_Power_VLC_100", 15.0f},
    {"A_Power_BSK_10", 15.0f},     {"A_Power_BSK_20", 15.0f},     {"A_Power_BSK_30", 15.0f},
    {"A_Power_BSK_40", 15.0f},     {"A_Power_BSK_50", 15.0f},     {"A_Power_BSK_60", 15.0f},
    {"A_Power_MDX_10", 15.0f},     {"A_Power_MDX_20", 15.0f},     {"A_Power_MDX_30", 15.0f},
    {"A_Power_MDX_40", 15.0f},     {"A_Power_MDX_50", 15.0f},     {"A_Power_MDX_60", 15.0f},
    {"A_Power_MDX_70", 15.0f},     {"A_Power_MDX_80", 15.0f},     {"A_Gizm_PP_10", 15.0f},
    {"A_Gizm_PP_20", 15.0f},       {"A_Gizm_PP_40", 15.0f},       {"A_Gizm_L1_B_S", 15.0f},
    {"A_Gizm_L2_B_S", 15.0f},      {"A_Gizm_R1_B_S", 15.0f},      {"A_Gizm_R2_B_S", 15.0f},
    {"A_Gizm_L1_B_C", 15.0f},      {"A_Gizm_L2_B_C", 15.0f},      {"A_Gizm_R1_B_C", 15.0f},
    {"A_Gizm_R2_B_C", 15.0f},      {"A_Gizm_L1_B_I", 15.0f},      {"A_Gizm_L2_B_I", 15.0f},
    {"A_Gizm_R1_B_I", 15.0f},      {"A_Gizm_R2_B_I", 15.0f},      {"A_Gizm_L1_B_N2", 15.0f},
    {"A_Gizm_L2_B_N2", 15.0f},     {"A_Gizm_R1_B_N2", 15.0f},     {"A_Gizm_R2_B_N2", 15.0f},
    {"A_Gizm_L1_B_N", 15.0f},      {"A_Gizm_L2_B_N", 15.0f},      {"A_Gizm_R1_B_N", 15.0f},
    {"A_Gizm_R2_B_N", 15.0f},      {"LINX_L1_L2", 15.0f},         {"LINX_L1_R1", 15.0f},
    {"LINX_L1_R2", 15.0f},         {"LINX_L2_R2", 15.0f},         {"LINX_R1_R2", 15.0f},
    {"LINX_L2_R1", 15.0f},         {"A_Power_OVER_1", 15.0f},     {"A_Power_OVER_2", 15.0f},
    {"A_Power_TXT", 15.0f},
};

// Team textures of teams 4 .. 0 (team 0 uses "GZ_C_05"), the icons of groups 0..11, then the empty,
// not-found and spare textures.
constexpr const char* c_theTextures[gmUIGizmiteEffects::c_textureCount] = {
    "GZ_C_01", "GZ_C_02", "GZ_C_03", "GZ_C_04", "GZ_C_05", "GZ_ARM", "GZ_ENR", "GZ_BLS", "GZ_EXO", "GZ_PRJ",
    "GZ_MEL",  "GZ_MIS",  "GZ_SPD",  "GZ_REP",  "GZ_SHD",  "GZ_STL", "GZ_VIS", "GZ_EMP", "GZ_UNF", "GZ_OUT"};

// The companion models by icon group; each one's prototype is "AnimProto_" and the name.
constexpr const char* c_theModels[gmUIGizmiteEffects::c_modelCount] = {"Armor",  "Beam",   "Blaster", "Exotic",
                                                                       "Lobbed", "Melee",  "Missile", "Movement",
                                                                       "Repair", "Shield", "Stealth", "Vision"};
constexpr char c_stringToGizmitePrototypes[] = "AnimProto_";
constexpr char c_idle[] = "IDLE";

// Team colours (the 8-bit values over 255) and the fluff's; gxColor takes red, green, blue, alpha.
constexpr gxColor c_GizmiteGreen(0.6117647f, 0.8039216f, 0.2588235f, 1.0f);
constexpr gxColor c_GizmiteBlue(0.3607843f, 0.5098040f, 0.8078431f, 1.0f);
constexpr gxColor c_GizmiteRed(0.9058824f, 0.2470588f, 0.2509804f, 1.0f);
constexpr gxColor c_GizmitePurple(0.5333334f, 0.3490196f, 0.9058824f, 1.0f);
constexpr gxColor c_GizmiteGold(0.9686275f, 0.7254902f, 0.3019608f, 1.0f);
constexpr gxColor c_TheGizmiteFluffColor(0.05098039f, 0.2392157f, 0.4313726f, 1.0f);
constexpr gxColor c_teamColours[] = {c_GizmiteGreen, c_GizmiteBlue, c_GizmiteRed, c_GizmitePurple, c_GizmiteGold};
constexpr gxColor kOpaqueBlack(0.0f, 0.0f, 0.0f, 1.0f);

constexpr int kGlowDisplayList = 1;
constexpr int kOpaqueBlend = 0;
constexpr int kModelDisplayList = 25;
constexpr int kRing2FirstSlot = 26;
constexpr float kRootDropHeight = 8.0f;
constexpr float kRing2RootDropHeight = 9.9462f;
constexpr float kOutlineDropHeight = 8.0f;
constexpr float kPieceSpinSpeed = 0.13f;
constexpr float kPlinthSpinSpeed = 0.01f;
// A third of a turn in radians, 120 degrees.
constexpr float kModelTurn = 2.094395f;
constexpr float kModelScale = 2.5f;
constexpr float kPlinthRaise = 1.35f;
// Icon groups whose model stands on the raised plinth.
constexpr bool c_raisedOnPlinth[gmUIGizmiteEffects::c_modelCount] = {true, false, true, false, true,  true,
                                                                     true, false, true, true,  false, true};
// Pieces that carry the front end's screen texture: the button labels, the overload marks and the gauge label.
constexpr int c_textPieces[] = {7, 8, 9, 10, 82, 83, 84};
// Companions ring 1 never shows.
constexpr int c_ring1LeftOut[] = {9, 22, 43};
// One past the last real team. TeamColour gives black for it, and ring 1 lists the records that
// carry it after all the others.
constexpr int kNoTeam = 5;
// A focus scale above these limits means that ring 1 has the focus. Both lie between 0.6 and 1.0,
// the target scales of a ring out of focus and in focus. While the scale is still moving they can
// differ: at 0.78 a step already goes to ring 1, and a switch also leads to ring 1.
constexpr float kFocused = 0.8f;
constexpr float kFocusedForStepping = 0.75f;
constexpr float kOutOfFocusScale = 0.6f;
// Just over half a turn, so a gap of exactly one half is left as it is.
constexpr float kUnwrap = 0.5001f;
constexpr float kDropRotation = 0.5f;
constexpr float kCascade = 0.1f;
constexpr float kFarSideDelay = 0.05f;
constexpr float kHideCascade = 0.05f;

gxColor TeamColour(int team) {
  // A team outside 0 to 4, such as -1 or kNoTeam, gives black, which callers use to darken a
  // piece.
  return team >= 0 && team < 5 ? c_teamColours[team] : kOpaqueBlack;
}

const gmMetaGameGizmiteStaticData* Record(std::uint64_t id) {
  return gmMetaGame::GetStaticData()->GetGizmiteStaticData(id);
}

std::uint64_t NewlyUnlocked() {
  return gmMetaGame::GetProgressData()->GetNewlyUnlockedGizmites();
}

bool IsBlack(const gxColor& c) {
  // Alpha is not compared, so black counts as black at any opacity.
  return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f;
}

// The diffuse colour of the first element of the node's mesh; black without one.
gxColor SurfaceColour(gxSceneNode* node) {
  gxMeshSurface* mesh = node != nullptr ? gxMeshSurfaceUtil::DynamicCastToMeshSurface(node) : nullptr;
  if (mesh == nullptr || mesh->GetElementCount() == 0) return kOpaqueBlack;
  const gxSurfaceProperties* properties = mesh->GetElement(0).GetSurfaceProperties();
  return properties != nullptr ? properties->GetMaterial().diffuse : kOpaqueBlack;
}

void SetUpPieceState(gmMovingObjectState& state, gxSceneNode* node, float dropHeight, float slide, float grow,
                     float spin) {
  // Init comes first, so the values below hold whatever it puts in the state.
  state.Init(node);
  state.m_DropHeight = dropHeight;
  state.m_Spinning = false;
  state.m_SlideSpeed = slide;
  state.m_GrowSpeed = grow;
  state.m_SpinSpeed = spin;
  state.m_SpinRelativeToParent = false;
  node->SetScale(1.0f);
  state.m_Scale = 1.0f;
  state.m_RestScale = 1.0f;
}

void RestartIdle(anAnimationController* idle) {
  idle->SetPlaying(true);
  idle->SetPaused(false);
  idle->SetPlaybackType(anAnimationPlaybackType_Hold);
  idle->SetSpeed(1.0f);
  // The restart also resets the light: Update derives the light factor from this time over the
  // animation's length.
  idle->SetTime(0.0f);
}

// Sub-meshes named "1_", "2_", "3_" in the tree: the kept prefix shown with its subtree, the others hidden.
void KeepSubMeshes(gxSceneNode& node, char kept) {
  const char* name = node.GetName();
  // The first character is tested first, so an empty name is never read past its end. With '2'
  // kept, "2_" nodes are shown and "1_" and "3_" nodes hidden; other names are left alone, but
  // their children are still searched.
  if (name[0] >= '1' && name[0] <= '3' && name[1] == '_') gmUIRoomModelAccess::SetShown(node, name[0] == kept);
  for (gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child)) {
    KeepSubMeshes(*child, kept);
  }
}

std::string Formatted(const char* format, int n) {
  char name[32];
  // A name longer than 31 characters would be cut short; the names built here are far below that.
  std::snprintf(name, sizeof name, format, n);
  return name;
}

}  // namespace gmUIGizmiteEffectsImpl

const char* gmUIGizmiteEffects::GetPieceName(int index) {
  using namespace gmUIGizmiteEffectsImpl;
  // Null for an index outside the table, so callers can test the result instead of the range.
  return index >= 0 && index < c_pieceCount ? c_theNodeNames[index].name : nullptr;
}

float gmUIGizmiteEffects::GetPieceLift(int index) {
  using namespace gmUIGizmiteEffectsImpl;
  return index >= 0 && index < c_pieceCount ? c_theNodeNames[index].lift : 0.0f;
}

const char* gmUIGizmiteEffects::GetModelName(int icon) {
  using namespace gmUIGizmiteEffectsImpl;
  return icon >= 0 && icon < c_modelCount ? c_theModels[icon] : nullptr;
}

const char* gmUIGizmiteEffects::GetTextureName(int slot) {
  using namespace gmUIGizmiteEffectsImpl;
  return slot >= 0 && slot < c_textureCount ? c_theTextures[slot] : nullptr;
}

gmUIGizmiteEffects::gmUIGizmiteEffects() {
  m_instance = this;
}

gmUIGizmiteEffects::~gmUIGizmiteEffects() {
  if (m_instance == this) m_instance = nullptr;
}

void gmUIGizmiteEffects::StartUpRing(Ring& ring, int firstSlot, bool setUpRoots, float dropHeight) {
  using namespace gmUIGizmiteEffectsImpl;
  static constexpr char kUser[] = "gmUIGizmiteEffects";
  const std::string world = gmUIRoomModelAccess::GetWorldName();
  for (int s = 0; s < c_slotCount; ++s) {
    // Slot numbers start at 0, node numbers at firstSlot: slot 0 of ring 2 is "Gizm_26", with
    // "A_Gizm_T_26" as its badge below it.
    const int n = firstSlot + s;
    gxSceneNode* root = gmUIRoomModelAccess::RequireRoomNode(Formatted("Gizm_%d", n), kUser);
    // Ring 2 passes false here, so its roots keep the blend and display list they came with.
    if (setUpRoots) {
      gmUIRoomModelAccess::SetTreePixelBlend(*root, gmUIRoomModelAccess::c_additiveBlend);
      root->SetDisplayListIndex(gmUIRoomModelAccess::c_transparentDisplayList);
    }
    SetUpPieceState(ring.m_Roots[s], root, dropHeight, 0.1f, 0.1f, kPieceSpinSpeed);
    // The two arrays are matched by position: a part added to one needs its name format at the
    // same place in the other.
    gmMovingObjectState* parts[] = {&ring.m_Badges[s], &ring.m_Icons[s], &ring.m_Glows[s], &ring.m_NewMarks[s]};
    const char* formats[] = {"A_Gizm_T_%d", "A_Gizm_%d", "A_Gizm_G_%d", "A_Gizm_N_%d"};
    for (int p = 0; p < 4; ++p) {
      gxSceneNode* node = gmUIRoomModelAccess::RequireNodeBelow(*root, Formatted(formats[p], n), world, kUser);
      gmUIRoomModelAccess::SetTransparent(*node);
      // The parts sit below the root and move with it, so they get no drop height or speeds of
      // their own.
      SetUpPieceState(*parts[p], node, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Glow and new mark start black; LayOutRing shifts them to their colours when the slot is
    // used.
    ring.m_Glows[s].SetColor(gxColorBlack);
    ring.m_NewMarks[s].SetColor(gxColorBlack);
    ring.m_Ids[s] = 0;
  }
}

void gmUIGizmiteEffects::StartUp() {
  using namespace gmUIGizmiteEffectsImpl;
  static constexpr char kUser[] = "gmUIGizmiteEffects";
  // 1. The named pieces, raised by their lift so that a drop brings them back where they were made.
  for (int i = 0; i < c_pieceCount; ++i) {
    gxSceneNode* node = gmUIRoomModelAccess::RequireRoomNode(c_theNodeNames[i].name, kUser);
    // The glow is the one piece drawn opaque, on a display list of its own; all others are made
    // transparent.
    if (i == c_glow) {
      gmUIRoomModelAccess::SetTreePixelBlend(*node, kOpaqueBlend);
      node->SetDisplayListIndex(kGlowDisplayList);
    } else {
      gmUIRoomModelAccess::SetTransparent(*node);
    }
    // The lift doubles as the drop height in the next call, so both must come from the same entry.
    // "A_Gizmite" has -8 and is lowered instead of raised.
    node->Translate(mlVector3D(0.0f, 0.0f, c_theNodeNames[i].lift));
    SetUpPieceState(m_Pieces[i], node, c_theNodeNames[i].lift, 0.1f, 1.0f, kPieceSpinSpeed);
  }
  for (int i : c_textPieces) gmUIRoomModelAccess::ApplyScreenTexture(c_theNodeNames[i].name);
  // 2, 3. The two symbol rings.
  StartUpRing(m_Ring1, 1, true, kRootDropHeight);
  StartUpRing(m_Ring2, kRing2FirstSlot, false, kRing2RootDropHeight);
  // 4. The outline.
  gxSceneNode* outline = gmUIRoomModelAccess::RequireRoomNode("A_Gizm_Out", kUser);
  gmUIRoomModelAccess::SetTransparent(*outline);
  SetUpPieceState(m_Outline, outline, kOutlineDropHeight, 0.1f, 1.0f, kPieceSpinSpeed);
  m_Outline.SetColor(gxColorBlack);
  // 5. The console's tree is never culled.
  gmUIRoomModelAccess::RequireRoomNode("Gizmites", kUser)
      ->SetBoundingVolumeTree(gxBoundingVolume(gxBoundingVolumeType_Infinite));
  // 6. Textures.
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  for (int t = 0; t < c_textureCount; ++t) {
    // Without an archive the textures stay null, and the rest of the start-up still runs.
    m_Textures[t] = archive != nullptr ? archive->GetTexture(c_theTextures[t]) : nullptr;
  }
  // 7. Fluff dark, glow and cover at rest.
  m_Pieces[c_fluff1].SetColor(kOpaqueBlack);
  m_Pieces[c_fluff2].SetColor(kOpaqueBlack);
  // Also records state 0 as the previous one, so the first change to state 2 drops the cover. Team
  // -1 gives black.
  SetState(0, -1);
  // 8. The plinth.
  gxSceneNode* plinth = gmUIRoomModelAccess::RequireRoomNode("GIZMITE_GOHERE", kUser);
  const mlTransform* plinthTransform = plinth->GetLocalToParentTransform();
  // The plinth's own place is kept, so that SetModelState can work out each model's height from it
  // and raises do not add up.
  m_PlinthBase = plinthTransform != nullptr ? plinthTransform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
  m_PlinthBase.spare = 0.0f;
  // 9. The companion models, hidden on the plinth.
  const gmUIGizmiteLightSetupBehaviour light;
  for (int g = 0; g < c_modelCount; ++g) {
    gxSceneNode* model = gmUIRoomModelAccess::GetDisplayModel(c_theModels[g]);
    if (model == nullptr) {
      // The message goes out before the fatal error, so that the missing model is named.
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("%s: the UI model \"%s\" is missing\n", kUser, c_theModels[g]));
      qorFatalErrorMinimal();
    }
    m_ModelNodes[g] = model;
    m_IdleControllers[g] = gmUIRoomModelAccess::GetModelAnimController(c_theModels[g], c_idle);
    if (m_IdleControllers[g] != nullptr) RestartIdle(m_IdleControllers[g]);
    m_Plinth.Init(plinth);
    m_Plinth.m_DropHeight = 0.0f;
    // The plinth spins without sliding or growing; the models become its children below and turn
    // with it.
    m_Plinth.m_Spinning = true;
    m_Plinth.m_SlideSpeed = 0.0f;
    m_Plinth.m_GrowSpeed = 0.0f;
    m_Plinth.m_SpinSpeed = kPlinthSpinSpeed;
    m_Plinth.m_Scale = 1.0f;
    m_Plinth.m_RestScale = 1.0f;
    m_Plinth.m_SpinRelativeToParent = true;
    // Must be read before SetParent replaces it: Shutdown returns the model to this parent.
    m_ModelParents[g] = model->GetParent();
    model->SetParent(plinth, 0);
    model->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    model->SetOrientation(mlQuaternion(mlAxis::Z, kModelTurn));
    gmUIRoomModelAccess::SetShown(*model, false);
    model->SetScale(kModelScale);
    // Each model gets a clone of its own, because the original is a local that ends with this
    // method.
    model->SetRenderBehaviour(static_cast<gxSceneNodeRenderBehaviour*>(light.Clone()), kBehaviourBound);
    // The prototype of "Armor", for example, is looked up as "AnimProto_Armor".
    m_Prototypes[g] = anAnimationManager::FindPrototype(qorString(c_stringToGizmitePrototypes) + c_theModels[g]);
    const gxVisitor_ApplyDisplayListIndex displayList(kModelDisplayList);
    gxVisitor_ForEachNodeInTree(displayList).Visit(*model);
  }
}

void gmUIGizmiteEffects::Update(float dt) {
  using namespace gmUIGizmiteEffectsImpl;
  const std::uint64_t newly = NewlyUnlocked();
  for (Ring* ring : {&m_Ring1, &m_Ring2}) {
    for (int s = 0; s < ring->m_Count; ++s) {
      gmMovingObjectState& mark = ring->m_NewMarks[s];
      // A new mark goes dark once its companion has left the newly unlocked mask. The colour test
      // skips marks that are already black, so they are not sent the same shift on every frame.
      if (!IsBlack(SurfaceColour(mark.m_Node)) && (ring->m_Ids[s] & newly) == 0) mark.SetColorShift(gxColorBlack);
    }
  }
  for (gmMovingObjectState& piece : m_Pieces) piece.Update(dt);
  for (Ring* ring : {&m_Ring1, &m_Ring2}) {
    // All slots are updated, not just the first m_Count: HideRing sets the count to 0 while the
    // roots still have to rise and the glows to fade. Badges and icons are missing here because
    // their colours and textures are set at once, never shifted.
    for (int s = 0; s < c_slotCount; ++s) {
      ring->m_Roots[s].Update(dt);
      ring->m_Glows[s].Update(dt);
      ring->m_NewMarks[s].Update(dt);
    }
  }
  m_Outline.Update(dt);
  m_Plinth.Update(dt);
  for (int g = 0; g < c_modelCount; ++g) {
    if (m_ModelNodes[g] == nullptr || (m_ModelNodes[g]->GetFlags() & 0x1) == 0) continue;
    // A model without its idle animation stays fully lit.
    const anAnimationController* idle = m_IdleControllers[g];
    const float length = idle != nullptr ? idle->GetLength() : 0.0f;
    // The light follows the idle animation: 0.5 s into a 2 s animation gives 0.25. The length test
    // also keeps a zero length from being divided by. The factor is shared by all the models,
    // which works because SetModelState shows one at a time.
    gmUIGizmiteLightSetupBehaviour::s_LightFactor = length > 0.0f ? idle->GetTime() / length : 1.0f;
  }
}

void gmUIGizmiteEffects::Shutdown() {
  const mlVector3D zero(0.0f, 0.0f, 0.0f);
  for (gmMovingObjectState& piece : m_Pieces) {
    // The pieces let go of their nodes, which belong to the room. StartUp has to bind them again
    // before they can be used.
    piece.m_Node = nullptr;
    piece.m_Position = zero;
    piece.m_TargetPosition = zero;
    piece.m_RestPosition = zero;
    piece.m_Scale = 0.0f;
    piece.m_TargetScale = 0.0f;
    piece.m_RestScale = 0.0f;
    piece.m_Settled = false;
    piece.m_Delay = 0.0f;
  }
  // Each model belongs to its own UI model: off the plinth before the room's tree is released.
  for (int g = 0; g < c_modelCount; ++g) {
    // A model that is no longer on the plinth is left with the parent it has now.
    if (m_ModelNodes[g] == nullptr || m_ModelNodes[g]->GetParent() != m_Plinth.m_Node) continue;
    m_ModelNodes[g]->SetParent(m_ModelParents[g], 0);
    m_ModelNodes[g] = nullptr;
  }
}

gxTexture* gmUIGizmiteEffects::IconGroupToTexture(int icon) const {
  using namespace gmUIGizmiteEffectsImpl;
  // An icon outside 0 to 11 gets the empty texture instead of an index past the icons.
  return icon >= 0 && icon < c_modelCount ? m_Textures[c_firstIconTexture + icon] : m_Textures[c_emptyTexture];
}

// Shows the model whose index equals icon and hides the other eleven. An icon of -1 matches none,
// and that is how callers empty the plinth.
void gmUIGizmiteEffects::SetModelState(int icon, int paletteIndex, int nodeToKeepIndex) {
  using namespace gmUIGizmiteEffectsImpl;
  for (int g = 0; g < c_modelCount; ++g) {
    gxSceneNode* model = m_ModelNodes[g];
    if (model == nullptr) continue;
    if (g != icon) {
      gmUIRoomModelAccess::SetShown(*model, false);
      continue;
    }
    if (m_IdleControllers[g] != nullptr) RestartIdle(m_IdleControllers[g]);
    gmUIRoomModelAccess::SetShown(*model, true);
    const gmVisitor_SetTexturePalette palette(paletteIndex);
    // The visitors are nested from the outside in: every node of the tree, its mesh surface, each
    // element and that element's surface properties, where the palette is set.
    gxVisitor_ForEachNodeInTree(
        gxVisitor_ForEachMeshSurface(gxVisitor_ForEachElement(gxVisitor_ForEachSurfaceProperties(palette))))
        .Visit(*model);
    gmUIRoomModelAccess::SetTreePixelBlend(*model, gmUIRoomModelAccess::c_additiveBlend);
    // Starts at 0 because the idle animation has just been set back to time 0. A model without one
    // is fully lit, as in Update.
    gmUIGizmiteLightSetupBehaviour::s_LightFactor = m_IdleControllers[g] != nullptr ? 0.0f : 1.0f;
    mlVector3D position = m_PlinthBase;
    // Worked out from the stored base, so showing raised models one after another gives base +
    // 1.35 each time, not a growing height.
    if (c_raisedOnPlinth[g]) position.z += kPlinthRaise;
    m_Plinth.m_Position = position;
    // The state and the node both get the position, so that the next update of the plinth does not
    // begin from the old one.
    if (m_Plinth.m_Node != nullptr) m_Plinth.m_Node->SetPosition(position);
    // Runs after the whole model has been shown, so that the unwanted sub-meshes end up hidden.
    // With a value outside 1 to 3, no sub-mesh is picked out.
    if (nodeToKeepIndex >= 1 && nodeToKeepIndex <= 3) {
      KeepSubMeshes(*model, static_cast<char>('0' + nodeToKeepIndex));
    }
  }
}

// State 0 darkens everything and raises the cover, 1 does the same but gives the glow the team's
// colour, and 2 colours glow and fluff and lowers the cover. Another value changes no piece,
// though it is still recorded as the previous state.
void gmUIGizmiteEffects::SetState(GizmitesSymbolState state, int team) {
  using namespace gmUIGizmiteEffectsImpl;
  const gxColor colour = TeamColour(team);
  gmMovingObjectState& cover = m_Pieces[c_plinthCover];
  switch (state) {
    case 0:
    case 1:
      m_Pieces[c_glow].SetColorShift(state == 0 ? kOpaqueBlack : colour);
      m_Pieces[c_fluff1].SetColorShift(kOpaqueBlack);
      m_Pieces[c_fluff2].SetColorShift(kOpaqueBlack);
      cover.SetColorShift(kOpaqueBlack);
      cover.SlideRingUp(0.0f);
      break;
    case 2:
      m_Pieces[c_glow].SetColorShift(colour);
      m_Pieces[c_fluff1].SetColorShift(colour);
      m_Pieces[c_fluff2].SetColorShift(colour);
      cover.SetColorShift(kOpaqueBlack);
      // Only the change into state 2 drops the cover. StepRing calls this with 2 on every step,
      // and without the test the cover would drop each time.
      if (m_PreviousSymbolState != 2) cover.SlideRingDown(0.0f);
      break;
    default:
      break;
  }
  m_PreviousSymbolState = state;
}

void gmUIGizmiteEffects::ShowHighlightedModel(const Ring& ring, std::uint64_t selectable) {
  using namespace gmUIGizmiteEffectsImpl;
  // An empty ring gives id 0 instead of reading a slot that holds no companion.
  const std::uint64_t id = ring.m_Count > 0 ? ring.m_Ids[ring.m_Highlighted] : 0;
  const gmMetaGameGizmiteStaticData* record = Record(id);
  if (record != nullptr) {
    SetState(2, record->m_team);
    // A companion not found yet still gives the plinth its team colour, but its model stays
    // hidden.
    if ((id & selectable) != 0) {
      SetModelState(record->m_icon, record->m_paletteIndex, record->m_nodeToKeepIndex);
    } else {
      SetModelState(-1, 0, 0);
    }
  } else {
    SetState(2, kNoTeam);
    SetModelState(-1, 0, 0);
  }
}

void gmUIGizmiteEffects::LayOutRing(Ring& ring, std::uint64_t& selectable, std::uint64_t candidates,
                                    std::uint64_t found, std::uint64_t attached, bool firstRing) {
  using namespace gmUIGizmiteEffectsImpl;
  // 1, 2. The candidates by team, each team in bit order.
  ring.m_Highlighted = 0;
  // Written back to the caller's mask for this ring, which later steps and switches of focus test
  // against.
  selectable = candidates & found;
  // Room for every bit: a record has one team, so each companion is collected at most once.
  std::uint64_t collected[64];
  int n = 0;
  const int lastTeam = firstRing ? kNoTeam : kNoTeam - 1;
  // Walking the teams outside and the bits inside sorts by team without a separate sort. With bits
  // 2 and 7 in team 1 and bit 5 in team 0, the slots are filled with bits 5, 2, 7.
  for (int team = 0; team <= lastTeam; ++team) {
    for (int b = 0; b < 64; ++b) {
      const std::uint64_t id = std::uint64_t{1} << b;
      if ((candidates & id) == 0) continue;
      if (firstRing && (b == c_ring1LeftOut[0] || b == c_ring1LeftOut[1] || b == c_ring1LeftOut[2])) continue;
      const gmMetaGameGizmiteStaticData* record = Record(id);
      if (record != nullptr && record->m_team == team) collected[n++] = id;
    }
  }
  if (n > c_slotCount) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmUIGizmiteEffects: %d companions for a ring of %d slots; the first %d are shown\n", n, c_slotCount,
        c_slotCount));
    n = c_slotCount;
  }
  // The slots after the last companion are set to 0, so no id from an earlier layout stays behind.
  for (int s = 0; s < c_slotCount; ++s) ring.m_Ids[s] = s < n ? collected[s] : 0;
  // 3. Badges, icons and glows.
  for (int s = 0; s < n; ++s) {
    const std::uint64_t id = ring.m_Ids[s];
    const gmMetaGameGizmiteStaticData* record = Record(id);
    if ((id & selectable) != 0 && record != nullptr) {
      const int team = record->m_team;
      // The team textures are stored in reverse: team 4 takes the first, team 3 the second and
      // team 0 the fifth.
      if (team >= 0 && team < kNoTeam) ring.m_Badges[s].SetTexture(m_Textures[c_firstTeamTexture + 4 - team]);
      ring.m_Badges[s].SetColor(team >= 0 && team < kNoTeam ? gxColorWhite : kOpaqueBlack);
      ring.m_Icons[s].SetTexture(IconGroupToTexture(record->m_icon));
    } else {
      // A companion not found yet keeps its slot, with a dark badge and the not-found icon.
      ring.m_Badges[s].SetColor(kOpaqueBlack);
      ring.m_Icons[s].SetTexture(m_Textures[id == 0 ? c_emptyTexture : c_notFoundTexture]);
    }
    ring.m_Glows[s].SetColorShift(c_TheGizmiteFluffColor);
  }
  // 4. New marks.
  const std::uint64_t newly = NewlyUnlocked();
  for (int s = 0; s < n; ++s) {
    // The companion with id 1 never gets a new mark, even while its bit is set in the mask.
    if ((ring.m_Ids[s] & newly) != 0 && ring.m_Ids[s] != 1) ring.m_NewMarks[s].SetColorShift(gxColorWhite);
  }
  // 5. The highlight.
  if (attached == 0 || attached == 1) {
    int first = -1;
    for (int s = 0; s < n && first < 0; ++s) {
      if ((ring.m_Ids[s] & selectable) != 0) first = s;
    }
    // With nothing usable attached, the highlight goes to the first selectable slot, else to the
    // last one, and to 0 in an empty ring.
    ring.m_Highlighted = first >= 0 ? first : (n > 0 ? n - 1 : 0);
  } else {
    for (int s = 0; s < n; ++s) {
      // If the attached companion is not in this ring, the highlight stays at slot 0, as set at
      // the top.
      if ((ring.m_Ids[s] & attached) != 0) {
        ring.m_Highlighted = s;
        break;
      }
    }
  }
  // 6. In use.
  ring.m_Active = true;
  ring.m_Count = n;
  // 7. Drop the symbols into evenly spaced places, the highlighted one at the front, cascading from it.
  const int h = n / 2;
  const int k = ring.m_Highlighted;
  for (int s = 0; s < n; ++s) {
    // The distance to the highlight the short way round. With 8 slots and the highlight at 1, slot
    // 7 is 6 away, more than half of 8, so it becomes 2. An empty ring never gets here, so the
    // division by n below is safe from zero.
    int d = std::abs(k - s);
    if (d > h) d = n - d;
    // Tells which way round a slot lies. With 8 slots and the highlight at 1, slots 1 to 5 are
    // near: slot 3 ends at 2/8 = 0.25 after 0.2 s. Slot 7 lies on the far side and ends at 1 -
    // 0.25 = 0.75 after 0.25 s. For a highlight in the second half the test is turned round, and
    // the highlighted slot itself ends at 1.0, a full turn, which is the same place as 0.
    const bool near = k < h ? (s >= k && s <= k + h) : !(s >= k - h && s <= k);
    const float share = static_cast<float>(d) / static_cast<float>(n);
    if (near) {
      ring.m_Roots[s].DropAndSpin(kDropRotation, share, kCascade * static_cast<float>(d));
    } else {
      ring.m_Roots[s].DropAndSpin(kDropRotation, 1.0f - share, kFarSideDelay + kCascade * static_cast<float>(d));
    }
  }
  // 8. The outline.
  m_Outline.SetRingDown();
  m_Outline.SetColorShift(gxColorWhite);
}

// State 0 lays out the chosen ring, state 1 hides both rings and empties the plinth, and any other
// state does nothing. The result is the highlighted companion's id, or 0 when nothing selectable
// is highlighted.
std::uint64_t gmUIGizmiteEffects::SetGizmiteSelectSymbolsState(GizmiteMenuSelectionState state,
                                                               std::uint64_t candidates, std::uint64_t found,
                                                               std::uint64_t attached, int ring) {
  using namespace gmUIGizmiteEffectsImpl;
  if (state == 1) {
    HideRing(m_Ring1);
    HideRing(m_Ring2);
    m_Outline.SetColorShift(kOpaqueBlack);
    SetState(0, -1);
    SetModelState(-1, 0, 0);
    return 0;
  }
  if (state != 0) return 0;
  const bool firstRing = ring == 0;
  Ring& r = firstRing ? m_Ring1 : m_Ring2;
  std::uint64_t& selectable = firstRing ? m_Selectable1 : m_Selectable2;
  LayOutRing(r, selectable, candidates, found, attached, firstRing);
  if (!firstRing) {
    // Ring 2 starts out of focus.
    for (int s = 0; s < r.m_Count; ++s) {
      // Growing towards 0.6 shrinks the roots, which LayOutRing has just dropped in.
      r.m_Roots[s].m_Growing = true;
      r.m_Roots[s].m_TargetScale = kOutOfFocusScale;
    }
  }
  // 9. The plinth shows the highlighted companion of the focused ring.
  if (firstRing || FocusScale() <= kFocused) ShowHighlightedModel(r, selectable);
  const std::uint64_t id = r.m_Count > 0 ? r.m_Ids[r.m_Highlighted] : 0;
  return (id & selectable) != 0 ? id : 0;
}

void gmUIGizmiteEffects::HideRing(Ring& ring) {
  using namespace gmUIGizmiteEffectsImpl;
  // A ring that was never laid out, or is already hidden, is not sent upwards again.
  if (ring.m_Active) {
    for (int s = 0; s < ring.m_Count; ++s) {
      // The slots leave one after another: slot 4 starts after 4 * 0.05 = 0.2 s.
      ring.m_Roots[s].SlideRingUp(kHideCascade * static_cast<float>(s));
      ring.m_Glows[s].SetColorShift(kOpaqueBlack);
      ring.m_NewMarks[s].SetColorShift(kOpaqueBlack);
    }
  }
  // Cleared after the loop, which still needs the old count. From here on the ring counts as empty
  // for steps and highlights.
  ring.m_Count = 0;
  ring.m_Active = false;
}

// Shrinks and darkens the ring being left, brings the other one to full size with its glows, and
// shows that ring's highlighted model. The highlights themselves stay where they were, so
// switching back returns to the same companion.
std::uint64_t gmUIGizmiteEffects::FocusRing(Ring& to, std::uint64_t toSelectable, Ring& from) {
  using namespace gmUIGizmiteEffectsImpl;
  for (int s = 0; s < from.m_Count; ++s) {
    from.m_Roots[s].m_Growing = true;
    from.m_Roots[s].m_TargetScale = kOutOfFocusScale;
    from.m_Glows[s].SetColorShift(kOpaqueBlack);
  }
  for (int s = 0; s < to.m_Count; ++s) {
    to.m_Roots[s].m_Growing = true;
    to.m_Roots[s].m_TargetScale = 1.0f;
    to.m_Glows[s].SetColorShift(c_TheGizmiteFluffColor);
  }
  const std::uint64_t id = to.m_Count > 0 ? to.m_Ids[to.m_Highlighted] : 0;
  const gmMetaGameGizmiteStaticData* record = Record(id);
  if (record != nullptr && (id & toSelectable) != 0) {
    SetModelState(record->m_icon, record->m_paletteIndex, record->m_nodeToKeepIndex);
    return id;
  }
  SetModelState(-1, 0, 0);
  return 0;
}

std::uint64_t gmUIGizmiteEffects::StepRing(Ring& ring, std::uint64_t selectable, bool next, bool firstRing) {
  using namespace gmUIGizmiteEffectsImpl;
  const int n = ring.m_Count;
  // With nothing selectable, or no slots, the ring is not touched. This also keeps n from being 0
  // in the remainders below.
  if (selectable == 0 || n == 0) return 0;
  // 2. Step over companions not found yet; a slot without a companion stops the step too. One pass at most:
  // when no slot can take the highlight it stays where it was.
  const int previous = ring.m_Highlighted;
  int k = previous;
  bool stopped = false;
  for (int tries = 0; tries < n && !stopped; ++tries) {
    // Adding n before taking 1 away keeps the value from going negative: in a ring of 5, stepping
    // back from slot 0 gives (0 + 5 - 1) % 5 = 4.
    k = next ? (k + 1) % n : (k + n - 1) % n;
    const std::uint64_t id = ring.m_Ids[k];
    stopped = (id & selectable) != 0 || id == 0;
  }
  if (!stopped) return 0;
  ring.m_Highlighted = k;
  // 3. Turn the ring the short way so that the highlighted symbol comes to the front.
  for (int t = 0; t < n; ++t) {
    // t counts from the new highlight, so t = 0 is the front, with a target of 0, and the others
    // follow at steps of 1/n.
    gmMovingObjectState& root = ring.m_Roots[(k + t) % n];
    const float target = static_cast<float>(t) / static_cast<float>(n);
    root.m_Turning = true;
    root.m_TargetRotation = target;
    // In a ring of 8, stepping forward sends the old front symbol from 0 to 0.875. The gap is over
    // half a turn, so its rotation becomes 1.0 and it moves back by 0.125 instead of nearly all
    // the way round.
    if (target - root.m_Rotation > kUnwrap) {
      root.m_Rotation += 1.0f;
    } else if (target - root.m_Rotation < -kUnwrap) {
      root.m_Rotation -= 1.0f;
    }
  }
  // 4. The plinth.
  const std::uint64_t id = ring.m_Ids[k];
  const gmMetaGameGizmiteStaticData* record = Record(id);
  if (record != nullptr) {
    SetState(2, record->m_team);
    // In ring 1 the companion with id 1 can be highlighted but shows no model; its team colour is
    // still set.
    if (firstRing && id == 1) {
      SetModelState(-1, 0, 0);
    } else if (k != previous) {
      SetModelState(record->m_icon, record->m_paletteIndex, record->m_nodeToKeepIndex);
    }
  } else {
    SetState(2, kNoTeam);
    SetModelState(-1, 0, 0);
  }
  return (id & selectable) != 0 ? id : 0;
}

std::uint64_t gmUIGizmiteEffects::SetGizmiteSelectSymbolsSelection(bool next, bool switchRing) {
  using namespace gmUIGizmiteEffectsImpl;
  if (switchRing) {
    // Without a second ring there is nothing to switch to, so the current choice of ring 1 is
    // returned unchanged. The direction is ignored whenever a switch is asked for.
    if (!m_Ring2.m_Active) {
      const std::uint64_t id = m_Ring1.m_Count > 0 ? m_Ring1.m_Ids[m_Ring1.m_Highlighted] : 0;
      return (id & m_Selectable1) != 0 ? id : 0;
    }
    if (FocusScale() > kFocused) return FocusRing(m_Ring2, m_Selectable2, m_Ring1);
    return FocusRing(m_Ring1, m_Selectable1, m_Ring2);
  }
  // The focused ring takes the step; its own selectable mask must go with it.
  if (FocusScale() > kFocusedForStepping) return StepRing(m_Ring1, m_Selectable1, next, true);
  return StepRing(m_Ring2, m_Selectable2, next, false);
}

// ---------------------------------------------------------------------------------------------------------
// The loadout buttons, the energy gauge and the links between the buttons.

namespace gmUIGizmiteEffectsButtons {

// By slot (R1, R2, L1, L2): body, side piece, team badge, icon, label and the pips of 10, 20 and 40.
struct SlotPieces {
  int body;
  int side;
  int badge;
  int icon;
  int label;
  int pips[3];
};
// The numbers are indexes into c_theNodeNames, so that table cannot be reordered without changing
// these. Slot 0, for instance, has body 3, "A_Gizm_R1_B", and pips 17 to 19, "A_Gizm_R1_10" to
// "A_Gizm_R1_40".
constexpr SlotPieces c_theSlots[gmUIGizmiteEffects::c_buttonSlotCount] = {
    {3, 58, 62, 66, 7, {17, 18, 19}},
    {4, 59, 63, 67, 8, {20, 21, 22}},
    {5, 56, 60, 64, 9, {23, 24, 25}},
    {6, 57, 61, 65, 10, {26, 27, 28}},
};
// The pieces that drop turned a third of a turn and those turned two thirds, and the pips' delays.
constexpr int c_thirdTurnPieces[] = {56, 57, 3, 4, 60, 61, 64, 65};
constexpr int c_twoThirdsTurnPieces[] = {58, 59, 5, 6, 62, 63, 66, 67};
constexpr float c_thirdTurn = 0.333f;
constexpr float c_twoThirdsTurn = 0.666f;
constexpr float c_halfTurn = 0.5f;
constexpr float c_pipDelays[3] = {0.2f, 0.4f, 0.6f};
// The gauge's bars slide down one after another, the label after the last.
constexpr float c_barDelays[gmUIGizmiteEffects::c_longGaugeBars + 1] = {0.0f,   0.067f, 0.134f, 0.201f,
                                                                        0.267f, 0.334f, 0.401f, 0.467f,
                                                                        0.534f, 0.601f, 0.668f};
constexpr int c_barStep = 10;
// The position in this table is the number of pips to light.
constexpr int c_pipCosts[] = {0, 10, 20, 40};
constexpr gxColor c_lit(1.0f, 1.0f, 1.0f, 1.0f);
constexpr gxColor c_pipUnlit(0.1f, 0.1f, 0.1f, 1.0f);
constexpr gxColor c_barUnlit(0.2f, 0.2f, 0.2f, 1.0f);
constexpr gxColor c_TheButtonSelectColor(1.0f, 1.0f, 1.0f, 1.0f);
constexpr gxColor c_TheButtonNotSelectColor1(0.3f, 0.3f, 0.3f, 1.0f);
constexpr gxColor c_TheButtonNotSelectColor2(0.5f, 0.5f, 0.5f, 1.0f);

bool ValidSlot(int slot) {
  return slot >= 0 && slot < gmUIGizmiteEffects::c_buttonSlotCount;
}

int CurrentHero() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetHeliantData()->GetHeliant() : gmMetaGameHeliantData::c_noHeliant;
}

gxTexture* ArchiveTexture(const char* name) {
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  return archive != nullptr ? archive->GetTexture(name) : nullptr;
}

}  // namespace gmUIGizmiteEffectsButtons

// A hero outside 0 to 2 has no bars, and callers take 0 as the sign to leave the gauge alone.
int gmUIGizmiteEffects::GaugeBarCount(int hero) {
  if (hero == 0) return c_longGaugeBars;
  if (hero == 1 || hero == 2) return c_shortGaugeBars;
  return 0;
}

int gmUIGizmiteEffects::GaugeFirstBar(int hero) {
  // Any hero but 0 gets the shared first bar, even an invalid one, so the bar count has to be
  // tested as well.
  return hero == 0 ? c_firstPowerBar : c_firstSharedPowerBar;
}

int gmUIGizmiteEffects::GaugeLimit(int hero) {
  return GaugeBarCount(hero) * gmUIGizmiteEffectsButtons::c_barStep;
}

int gmUIGizmiteEffects::SlotBody(int slot) {
  using namespace gmUIGizmiteEffectsButtons;
  // -1 marks a slot that does not exist; it must not be used to index m_Pieces.
  return ValidSlot(slot) ? c_theSlots[slot].body : -1;
}

int gmUIGizmiteEffects::SlotBadge(int slot) {
  using namespace gmUIGizmiteEffectsButtons;
  return ValidSlot(slot) ? c_theSlots[slot].badge : -1;
}

int gmUIGizmiteEffects::SlotIcon(int slot) {
  using namespace gmUIGizmiteEffectsButtons;
  return ValidSlot(slot) ? c_theSlots[slot].icon : -1;
}

int gmUIGizmiteEffects::SlotPip(int slot, int pip) {
  using namespace gmUIGizmiteEffectsButtons;
  return ValidSlot(slot) && pip >= 0 && pip < 3 ? c_theSlots[slot].pips[pip] : -1;
}

// State 0 brings the buttons, pips, gauge, links and overload marks down; state 1 takes them away
// again, and other values do nothing. The number of bars follows the current hero, so both calls
// need the same hero to move the same bars.
void gmUIGizmiteEffects::SetButtonsState(GizmiteButtonsState state) {
  using namespace gmUIGizmiteEffectsButtons;
  using gmUIGizmiteEffectsImpl::kOpaqueBlack;
  const int hero = CurrentHero();
  const int bars = GaugeBarCount(hero);
  const int firstBar = GaugeFirstBar(hero);
  if (state == 0) {
    for (int p : c_thirdTurnPieces) m_Pieces[p].DropAndSpin(c_thirdTurn, 0.0f, 0.0f);
    // These pieces turn on from two thirds to a full turn, while those above turn from one third
    // back to 0. Both groups so end facing the same way.
    for (int p : c_twoThirdsTurnPieces) m_Pieces[p].DropAndSpin(c_twoThirdsTurn, 1.0f, 0.0f);
    for (int slot = 0; slot < c_buttonSlotCount; ++slot) {
      // The right-hand buttons turn on to 0, the left-hand ones to a full turn.
      const float end = slot < 2 ? 0.0f : 1.0f;
      for (int pip = 0; pip < 3; ++pip) m_Pieces[c_theSlots[slot].pips[pip]].DropAndSpin(c_halfTurn, end, c_pipDelays[pip]);
    }
    for (int pass = 0; pass < 2; ++pass) {
      for (int slot = 0; slot < c_buttonSlotCount; ++slot) {
        m_Pieces[c_theSlots[slot].label].DropAndSpin(c_halfTurn, slot < 2 ? 0.0f : 1.0f, 0.0f);
      }
    }
    if (bars > 0) {
      for (int i = 0; i < bars; ++i) m_Pieces[firstBar + i].SlideRingDown(c_barDelays[i]);
      // The label takes the entry after the last bar's, which is why the delay table has one entry
      // more than the longest gauge.
      m_Pieces[c_powerLabel].SlideRingDown(c_barDelays[bars]);
    }
    // Relies on the six link pieces having consecutive indexes, from the first to the last named
    // here.
    for (int link = c_linkL1L2; link <= c_linkL2R1; ++link) {
      // The links come down black; SetTeamPowerLines gives them a colour later.
      m_Pieces[link].SetColor(kOpaqueBlack);
      m_Pieces[link].SlideRingDown(0.0f);
    }
    m_Pieces[c_overloadLight1].SlideRingDown(0.0f);
    m_Pieces[c_overloadLight2].SlideRingDown(0.0f);
    return;
  }
  if (state != 1) return;
  // Each piece turns back to the rotation it dropped with, then rises.
  const auto turnBack = [this](int piece, float rotation) {
    gmMovingObjectState& moving = m_Pieces[piece];
    moving.m_Turning = true;
    moving.m_TargetRotation = rotation;
    moving.m_SlideAfterTurn = true;
  };
  for (int p : c_thirdTurnPieces) turnBack(p, c_thirdTurn);
  for (int p : c_twoThirdsTurnPieces) turnBack(p, c_twoThirdsTurn);
  for (const SlotPieces& slot : c_theSlots) {
    for (int pip : slot.pips) turnBack(pip, c_halfTurn);
    turnBack(slot.label, c_halfTurn);
  }
  if (bars > 0) {
    // The bars leave in reverse order: with six bars, the first waits c_barDelays[5] = 0.334 s,
    // and the last rises at once together with the label.
    for (int i = 0; i < bars - 1; ++i) m_Pieces[firstBar + i].SlideRingUp(c_barDelays[bars - 1 - i]);
    m_Pieces[firstBar + bars - 1].SlideRingUp(0.0f);
    m_Pieces[c_powerLabel].SlideRingUp(0.0f);
  }
  for (int link = c_linkL1L2; link <= c_linkL2R1; ++link) {
    m_Pieces[link].SetColor(kOpaqueBlack);
    m_Pieces[link].SlideRingUp(0.0f);
  }
  m_Pieces[c_overloadLight1].SlideRingUp(0.0f);
  m_Pieces[c_overloadLight2].SlideRingUp(0.0f);
}

bool gmUIGizmiteEffects::SetButtonSelectHeliantPower(std::uint16_t hero, int power) {
  using namespace gmUIGizmiteEffectsButtons;
  const int bars = GaugeBarCount(hero);
  if (bars == 0) return false;
  const int firstBar = GaugeFirstBar(hero);
  // A total equal to the limit still fits; only more than that counts as an overload.
  const bool over = power > GaugeLimit(hero);
  gxTexture* texture = ArchiveTexture(over ? c_overloadedBarTexture : c_barTexture);
  for (int i = 0; i < bars; ++i) {
    gmMovingObjectState& bar = m_Pieces[firstBar + i];
    bar.SetTexture(texture);
    // Bar i stands for 10 * (i + 1): a power of 35 lights three bars, since the fourth needs 40.
    // In an overload all bars are lit, with the overloaded texture.
    bar.SetColorShift(over || power >= c_barStep * (i + 1) ? c_lit : c_barUnlit);
  }
  return over;
}

void gmUIGizmiteEffects::SetButtonSelectSlotPower(gmMetaGameGizmiteSlot slot, int power) {
  using namespace gmUIGizmiteEffectsButtons;
  if (!ValidSlot(slot)) return;
  int lit = -1;
  for (int k = 0; k < 4; ++k) {
    // A power of 20 is found at position 2, so the first two pips are lit.
    if (c_pipCosts[k] == power) lit = k;
  }
  // A power that is not in the table leaves the pips as they were.
  if (lit < 0) return;
  for (int pip = 0; pip < 3; ++pip) m_Pieces[c_theSlots[slot].pips[pip]].SetColorShift(pip < lit ? c_lit : c_pipUnlit);
}

void gmUIGizmiteEffects::SetButtonSelectIcon(gmMetaGameGizmiteSlot slot, gmMetaGameGizmiteIcon icon) {
  using namespace gmUIGizmiteEffectsButtons;
  if (!ValidSlot(slot)) return;
  // An icon outside the known groups puts the empty texture on the button.
  m_Pieces[c_theSlots[slot].icon].SetTexture(IconGroupToTexture(icon));
}

void gmUIGizmiteEffects::SetButtonSelectTeamColor(gmMetaGameGizmiteSlot slot, gmMetaGameGizmiteTeam team) {
  using namespace gmUIGizmiteEffectsButtons;
  if (!ValidSlot(slot)) return;
  gmMovingObjectState& badge = m_Pieces[c_theSlots[slot].badge];
  if (team >= 0 && team < gmUIGizmiteEffectsImpl::kNoTeam) {
    badge.SetColorShift(c_lit);
    badge.SetTexture(m_Textures[c_firstTeamTexture + 4 - team]);
  } else {
    // Without a team the badge is darkened and keeps its last texture, which shows again only
    // after a new team sets one.
    badge.SetColorShift(gmUIGizmiteEffectsImpl::kOpaqueBlack);
  }
}

void gmUIGizmiteEffects::SetButtonSelectSelection(gmMetaGameGizmiteSlot slot) {
  using namespace gmUIGizmiteEffectsButtons;
  // An invalid slot returns before the loop, so the button that was selected goes on pulsing.
  if (!ValidSlot(slot)) return;
  for (int other = 0; other < c_buttonSlotCount; ++other) {
    gmMovingObjectState& body = m_Pieces[c_theSlots[other].body];
    if (other != slot) {
      body.SetColorShift(c_TheButtonNotSelectColor1);
      continue;
    }
    // The pulse is set up by hand, between mid-grey and white. Shifting is switched off so that
    // the two do not work on the colour together, and the progress starts at 0 and rising, from
    // the grey end.
    body.m_StartColor = c_TheButtonNotSelectColor2;
    body.m_TargetColor = c_TheButtonSelectColor;
    body.m_ColorShifting = false;
    body.m_ColorPulsing = true;
    body.m_ColorProgress = 0.0f;
    body.m_PulseRising = true;
  }
}

void gmUIGizmiteEffects::SetTeamPowerLines(GizmiteFX piece, gmMetaGameGizmiteTeam team) {
  if (piece < 0 || piece >= c_pieceCount) return;
  // A team outside 0 to 4 turns the piece black, which is how a line is put out.
  m_Pieces[piece].SetColorShift(gmUIGizmiteEffectsImpl::TeamColour(team));
}
