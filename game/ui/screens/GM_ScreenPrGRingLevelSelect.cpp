/*
 * Shows the available episodes as markers on a turning globe, with a film for the selected one.
 * Move-in collects the episodes in m_episodes; m_selected and m_previous are positions in that
 * list, not episode numbers, and are turned into episodes by GetSelectedEpisode and GetEpisode. A
 * step in ProcessInput moves the position and stops the film; Update, finding no stream, starts
 * the next one, turns the globe and runs the fade, and Render puts the film's texture on the
 * room's screen once it exists. The music loops outlast a move on to the warp gates and end when
 * the player goes back.
 */
#include "game/ui/screens/GM_ScreenPrGRingLevelSelect.h"

#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/movie/FMV_Stream.h"
#include "game/ui/items/GM_ItemExtraInfoLevel.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/screens/GM_RingScreenControls.h"
#include "game/ui/room/GM_UICamera.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/movies/GM_UIFMVScreenBehaviour.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/room/GM_UIGlobeTextureScrollController.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "game/ui/room/GM_Visitor_ApplyRenderBehaviour.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_StringTable.h"
#include "game/ui/system/GM_TextFormat.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DStyle.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_VisitorApplyMaterial.h"
#include "graphics/scene/GX_VisitorApplyPixelBlend.h"
#include "graphics/scene/GX_VisitorApplyTexture.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_SoundList.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Indexed by episode number, as are the two tables below, so all three must stay in the same
// order. Entries 6 and 8 name the same film.
const char* const gmScreenPrGRingLevelSelect::theEpisodeFMVName[c_episodeCount] = {
    "01Ama", "02Ant", "03Deep", "04air", "05Green", "06Space", "07East", "08frx", "07East"};

// The orientation the globe turns to for each episode. The last two entries leave it unrotated.
const mlEulerAngles gmScreenPrGRingLevelSelect::c_globeLocationAngles[c_episodeCount] = {
    {0.0f, 0.2f, 0.006f}, {0.0f, -1.01f, 0.04f}, {0.0f, -0.1f, 0.15f}, {-0.3f, 0.5f, -0.58f}, {1.1f, 0.0f, 1.62f},
    {1.1f, 0.2f, 1.32f},  {0.0f, -0.1f, 0.56f},  {0.0f, 0.0f, 0.0f},   {0.0f, 0.0f, 0.0f}};

// Ring numbers of the markers in the room's ring effects. The first seven episodes have one each,
// 14 to 20; the last two repeat 14 and have none of their own.
const int gmScreenPrGRingLevelSelect::c_locationMarkers[c_episodeCount] = {14, 15, 16, 17, 18, 19, 20, 14, 14};

namespace gmScreenPrGRingLevelSelectImpl {

constexpr int kLSLevelPlayer = 0;
constexpr int kLSInfoCommand = gmRingScreenControls::c_commandInfo;
constexpr int kLSAxisCommand = gmRingScreenControls::c_commandAxisX;
constexpr float kLSStickClick = gmRingScreenControls::c_stickClick;
constexpr float kLSTwoPi = 6.2831855f;
constexpr int kLSScreenBlend = 4;
constexpr float kLSScreenCentre = 256.0f;
constexpr float kLSNameY = 64.0f;
constexpr float kLSCountY = 116.0f;
constexpr float kLSRuleY = 180.0f;
constexpr int kLSWarpGateOpenVoices = 3;
constexpr const char* kLSDropRings[] = {"A_Ring_01_02", "A_Ring_Level_Umb2", "A_Ring_Level_Umb3"};
// The same three rings as in kLSDropRings, in another order, restarted together on a selection
// step.
constexpr const char* kLSStepRings[] = {"A_Ring_01_02", "A_Ring_Level_Umb3", "A_Ring_Level_Umb2"};
constexpr gxColor kLevelWhite = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
constexpr gxColor kLevelBlack = gxColor(0.0f, 0.0f, 0.0f, 1.0f);

// Finds a ring by comparing names one after another. The result is null without ring effects or
// for an unknown name, which is why callers test it, and it points into the effects' own array.
gmMovingObjectState* LevelRing(const char* name) {
  gmUIRingEffects* rings = gmUIRingEffects::GetInstance();
  if (rings == nullptr) return nullptr;
  for (int ring = 0; ring < gmUIRingEffects::c_ringCount; ++ring) {
    if (std::strcmp(gmUIRingEffects::GetRingName(ring), name) == 0) return &rings->m_Rings[ring];
  }
  return nullptr;
}

// Takes a ring number instead of a name and checks its range, so a number from c_locationMarkers
// needs no check at the call.
gmMovingObjectState* LevelMarker(int ringNumber) {
  gmUIRingEffects* rings = gmUIRingEffects::GetInstance();
  if (rings == nullptr || ringNumber < 0 || ringNumber >= gmUIRingEffects::c_ringCount) return nullptr;
  return &rings->m_Rings[ringNumber];
}

// Changes the visible bit alone and writes the node's other flags back as they were.
void LevelMarkerShown(int ringNumber, bool shown) {
  gmMovingObjectState* marker = LevelMarker(ringNumber);
  if (marker == nullptr || marker->m_Node == nullptr) return;
  const unsigned int flags = marker->m_Node->GetFlags();
  const unsigned int visible = gmScreenPrGRingLevelSelect::c_markerVisible;
  marker->m_Node->SetFlags(shown ? flags | visible : flags & ~visible);
}

// The markers are consecutive rings, so first ring plus offset reaches all of them.
void LevelHideMarkers() {
  for (int m = 0; m < gmScreenPrGRingLevelSelect::c_markerCount; ++m) {
    LevelMarkerShown(gmScreenPrGRingLevelSelect::c_firstMarkerRing + m, false);
  }
}

const gmMetaGameEpisodeStaticData* LevelEpisodeRecord(int episode) {
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  return data != nullptr ? data->GetEpisodeStaticData(episode) : nullptr;
}

// Runs a surface-properties visitor over the node's own mesh surface, or over its whole tree.
void LevelScreenSurfaces(gxSceneNode& node, const gxVisitor_SurfaceProperties& visitor, bool wholeTree) {
  // The visitors are nested from the inside out: properties in elements, elements in mesh
  // surfaces, and those in a tree walk if wanted. Each is built on the one before, so the order of
  // these lines is fixed.
  const gxVisitor_ForEachSurfaceProperties properties(visitor);
  const gxVisitor_ForEachElement elements(properties);
  const gxVisitor_ForEachMeshSurface surfaces(elements);
  if (wholeTree) {
    gxVisitor_ForEachNodeInTree(surfaces).Visit(node);
  } else {
    surfaces.Visit(node);
  }
}

}  // namespace gmScreenPrGRingLevelSelectImpl

// The text has a style but no font until LoadResources. The globe target is the identity until
// move-in sets the selected episode's angles.
gmScreenPrGRingLevelSelect::gmScreenPrGRingLevelSelect()
    : m_text(std::make_unique<gxxText2D>(nullptr)),
      m_style(std::make_unique<gxxText2DStyle>()),
      m_globeTarget(mlQuaternionIdentity) {
  m_style->SetColor(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  m_style->SetSizeScale(c_sizeScale);
  m_text->SetStyle(*m_style);
}

gmScreenPrGRingLevelSelect::~gmScreenPrGRingLevelSelect() = default;

// Shows either the two models or the globe with its markers, by shifting the other group's colour
// to black. Both groups are set on each call, so the result does not depend on the state before.
// It reads the selected episode and must therefore run after a change of selection.
void gmScreenPrGRingLevelSelect::SetFerronisState() {
  using namespace gmScreenPrGRingLevelSelectImpl;
  const bool ferronis = GetSelectedEpisode() == c_ferronis;
  const gxColor models = ferronis ? c_FerronisColor : kLevelBlack;
  const gxColor globe = ferronis ? kLevelBlack : kLevelWhite;
  for (const char* name : {"A_FRX", "A_DVX"}) {
    if (gmMovingObjectState* ring = LevelRing(name)) ring->SetColorShift(models);
  }
  for (const char* name : {"A_Globe", "A_Globe_02"}) {
    if (gmMovingObjectState* ring = LevelRing(name)) ring->SetColorShift(globe);
  }
  for (int m = 0; m < c_markerCount; ++m) {
    if (gmMovingObjectState* marker = LevelMarker(c_firstMarkerRing + m)) marker->SetColorShift(globe);
  }
}

void gmScreenPrGRingLevelSelect::ExecTransition_MoveIn() {
  using namespace gmScreenPrGRingLevelSelectImpl;
  m_infoRequest = false;
  // Only Cancel sets this again, so leaving in another way keeps the music loops.
  m_leavingBackwards = false;
  int lastEpisode = 0;
  int lastGate = 0;
  bool alternative = false;
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  if (progress != nullptr) progress->GetLastWarpGateUsed(lastEpisode, lastGate, alternative);
  m_count = 0;
  m_selected = 0;
  m_previous = 0;
  // Packs the available episodes without gaps. If 0, 2 and 5 are available and 5 was used last,
  // the list is 0, 2, 5 and the selection starts at position 2. If the last one is not available,
  // it starts at position 0.
  for (int episode = 0; episode < c_listedEpisodes; ++episode) {
    if (progress != nullptr && progress->IsEpisodeAvailable(episode)) {
      // Must come before the count goes up, because the count is the position this episode is
      // about to take.
      if (episode == lastEpisode) m_selected = m_previous = m_count;
      m_episodes[m_count++] = episode;
    }
    const gmMetaGameEpisodeStaticData* record = LevelEpisodeRecord(episode);
    // Keys are stored by episode number for all listed episodes, available or not. A missing
    // record leaves the bare prefix.
    m_nameKeys[episode] = std::string("KEY_EP_") + (record != nullptr ? record->GetNameKey().c_str() : "");
  }
  // Everything below reads the selected entry: a progress without an episode cannot be shown.
  if (m_count == 0) {
    const std::string* name = GetName();
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmScreenPrGRingLevelSelect: screen \"%s\" has no available episode to show\n",
                                       name != nullptr ? name->c_str() : ""));
    qorFatalErrorMinimal();
  }
  for (const char* name : kLSDropRings) {
    if (gmMovingObjectState* ring = LevelRing(name)) ring->DropStopSpin(c_dropSpinPause);
  }
  for (const char* name : {"A_Globe", "A_FRX"}) {
    if (gmMovingObjectState* ring = LevelRing(name)) ring->SlideRingDown(0.0f);
  }
  for (int m = 0; m < c_markerCount; ++m) {
    if (gmMovingObjectState* marker = LevelMarker(c_firstMarkerRing + m)) marker->SetColorShift(kLevelWhite);
  }
  if (gmMovingObjectState* screen = LevelRing("A_FMV_Screen")) screen->SlideRingDown(0.0f);
  if (gmUICameraHandler* handler = gmUICameraHandler::GetInstance()) {
    if (gmUICamera* camera = handler->GetCurrentCamera())
      camera->SetTargetNode(handler->FindWayPoint(UIEpisodeSelectCam));
  }
  // The film starts black and brightens from there.
  m_movieFade = 0.0f;
  // All markers are hidden first, as an earlier visit may have left some showing; then those of
  // the listed episodes are shown.
  LevelHideMarkers();
  for (int entry = 0; entry < m_count; ++entry) LevelMarkerShown(c_locationMarkers[m_episodes[entry]], true);
  // Sets the target only; Update does the turning, a share at a time.
  m_globeTarget = mlQuaternionFromEulerAngles(c_globeLocationAngles[GetSelectedEpisode()]);
  // The front end's music is closed before this screen's own loops start; ExecTransition_Inactive
  // restores it when the player goes back.
  if (gmMusicManager* music = gmMusicManager::Instance()) music->CloseMusicForEEAccess();
  const gmSoundID loops[2] = {gmSoundID_LevelSelectMusic_L, gmSoundID_LevelSelectMusic_R};
  const float pans[2] = {-1.0f, 1.0f};
  for (int side = 0; side < 2; ++side) {
    // The loop is a left and a right half, panned fully to each side. A voice other than 0 was
    // kept from a visit that went on to the warp gates, and starting it again would double it.
    if (m_musicVoices[side] == 0) m_musicVoices[side] = StartLoop(loops[side], pans[side]);
  }
  // Comes last, because it overrides the white colour shift given to the markers above.
  SetFerronisState();
}

void gmScreenPrGRingLevelSelect::ExecTransition_MoveOut() {
  using namespace gmScreenPrGRingLevelSelectImpl;
  for (const char* name : {"A_Ring_01_02", "A_Ring_Level_Umb2", "A_Ring_Level_Umb3", "A_FMV_Screen"}) {
    if (gmMovingObjectState* ring = LevelRing(name)) ring->SlideRingUp(0.0f);
  }
  for (const char* name : {"A_Globe", "A_FRX"}) {
    if (gmMovingObjectState* ring = LevelRing(name)) ring->FadeAndGrowOutThenSlideUp(c_fadeGrowScale);
  }
  for (int m = 0; m < c_markerCount; ++m) {
    if (gmMovingObjectState* marker = LevelMarker(c_firstMarkerRing + m)) marker->SetColor(kLevelBlack);
  }
  // Makes Update fade the film down during the move-out. Its texture stays on the screen until
  // ExecTransition_Inactive erases it.
  m_movieShown = false;
}

void gmScreenPrGRingLevelSelect::ExecTransition_Inactive() {
  // The stream is stopped and the texture taken off the room's screen together, so the surface
  // does not go on showing a film that has ended.
  if (gmUIPreGame* preGame = gmUIPreGame::GetInstance()) preGame->StopFMV();
  EraseFMVTexture();
  // When the player went on to the warp gates the loops keep playing and their voices stay stored.
  if (!m_leavingBackwards) return;
  for (unsigned int& voice : m_musicVoices) {
    if (voice != 0) StopLoop(voice);
    // Cleared so that the next move-in sees no running voice and starts the loop again.
    voice = 0;
  }
  if (gmMusicManager* music = gmMusicManager::Instance()) music->RestoreMusicAfterFMV();
}

void gmScreenPrGRingLevelSelect::LoadResources() {
  m_font = gxxFontManager::LoadFont(c_fontName);
  m_text->SetFont(m_font);
  m_style->SetColor(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  m_style->SetSizeScale(c_sizeScale);
  m_text->SetStyle(*m_style);
  feScreen::LoadResources();
  gmUIRingEffects* rings = gmUIRingEffects::GetInstance();
  // The node belongs to the ring effects and is only borrowed. It is null without them, and later
  // uses test for that.
  m_globeNode = rings != nullptr ? rings->GetRing(gmUIRingEffects::c_globe) : nullptr;
  m_globeScroller = std::make_unique<gmUIGlobeTextureScrollController>(m_globeNode);
  gmScreenPrGRingLevelSelectImpl::LevelHideMarkers();
  m_movieScreenNode = rings != nullptr ? rings->GetRing(gmUIRingEffects::c_fmvScreen) : nullptr;
  // Has to follow the lookup of the screen node, since without a node it resets the fade and
  // nothing else.
  EraseFMVTexture();
  m_stickLatch = false;
}

void gmScreenPrGRingLevelSelect::UnloadResources() {
  // The font is given back once, and the text lets go of it at the same time. Render tests m_font
  // before it draws.
  if (m_font != nullptr) {
    gxxFontManager::UnloadFont(c_fontName);
    m_font = nullptr;
    m_text->SetFont(nullptr);
  }
  feScreen::UnloadResources();
  m_globeScroller.reset();
}

void gmScreenPrGRingLevelSelect::Update(float dt) {
  using namespace gmScreenPrGRingLevelSelectImpl;
  gmUIPreGame* preGame = gmUIPreGame::GetInstance();
  // No stream means that the screen has just opened or that selectionStep stopped the film, so
  // this one place starts the film for both. The count guards the read of the selected entry.
  if (preGame != nullptr && preGame->GetFMVStream() == nullptr && m_count > 0) {
    preGame->PlayFMV(theEpisodeFMVName[GetSelectedEpisode()], c_movieDirectory, false, true);
    // Stays set until the film has a texture, which ApplyFMVTexture looks for on each Render.
    m_moviePending = true;
  }
  // The info button is read only while the screen is fully active, so a press during a transition
  // raises no request.
  if (GetTransitionState() == feTransition_Active) {
    const gmInputManager* input = gmInputManager::GetInstance();
    m_infoRequest = input != nullptr && input->WasPressed(kLSLevelPlayer, kLSInfoCommand);
  }
  feScreen::Update(dt);
  // A straight fade up or down; the full way takes 1 / c_movieFadeRate seconds. The clamps below
  // keep it usable as a colour.
  m_movieFade += (m_movieShown ? c_movieFadeRate : -c_movieFadeRate) * dt;
  if (m_movieFade > 1.0f) m_movieFade = 1.0f;
  if (m_movieFade < 0.0f) m_movieFade = 0.0f;
  if (m_globeScroller != nullptr) m_globeScroller->Update(dt);
  if (m_globeNode != nullptr) {
    const mlTransform* transform = m_globeNode->GetLocalToParentTransform();
    const mlQuaternion current = transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
    // Moves a fixed share of the remaining way on each call, so the globe slows as it nears the
    // target. With a share of 0.1, for instance, it would have covered 0.1, then 0.19, then 0.271
    // of the way.
    m_globeNode->SetOrientation(mlQuaternionInterpolate(c_globeTurnShare, current, m_globeTarget, 0));
  }
  m_pulsePhase += c_pulseRate * dt;
  // Subtracts a full turn instead of resetting to 0, so the pulse runs on without a jump.
  if (m_pulsePhase > kLSTwoPi) m_pulsePhase -= kLSTwoPi;
  const int episode = GetSelectedEpisode();
  if (episode >= 0 && episode < c_ferronis) {
    gmMovingObjectState* marker = LevelMarker(c_locationMarkers[episode]);
    if (marker != nullptr && marker->m_Node != nullptr) {
      // The sine's -1..1 becomes 0..1, so the marker swings between its normal size and 1 +
      // c_pulseScale and never shrinks below normal.
      marker->m_Node->SetScale(1.0f + c_pulseScale * (0.5f + 0.5f * std::sin(m_pulsePhase)));
    }
  }
}

// Centred on x = 256: a text 100 wide starts at 206. It needs a font, which Render makes sure of.
void gmScreenPrGRingLevelSelect::drawCentred(const std::string& text, float y) {
  mlVector2D size(0.0f, 0.0f);
  const float width = m_text->GetLength(text.c_str(), &size);
  m_text->RenderImmediate(text.c_str(), mlVector2D(gmScreenPrGRingLevelSelectImpl::kLSScreenCentre - width / 2.0f, y),
                          0.0f);
}

void gmScreenPrGRingLevelSelect::Render() {
  using namespace gmScreenPrGRingLevelSelectImpl;
  if (m_font != nullptr && m_count > 0) {
    const gmMovingObjectState* ring = LevelRing("A_Ring_01_02");
    // The name changes when the ring has settled, so the old one stays up while the rings drop in
    // again. A missing ring counts as settled.
    const bool settled = ring == nullptr || ring->m_Settled;
    const int shown = GetEpisode(settled ? m_selected : m_previous);
    drawCentred(gmStringTable::Translate(m_nameKeys[shown]), kLSNameY);
    const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
    const gmMetaGameEpisodeStaticData* record = LevelEpisodeRecord(GetSelectedEpisode());
    char count[32];
    // Missing progress or a missing record shows as 0. Two ints take at most 11 characters each,
    // so with the slash and the terminator 24 of the 32 bytes are used.
    std::snprintf(count, sizeof count, "%d/%d",
                  progress != nullptr ? progress->GetNumberOfGizmitesFound(GetSelectedEpisode()) : 0,
                  record != nullptr ? record->m_gizmiteCount : 0);
    m_text->RenderImmediate(count, mlVector2D(0.0f, kLSCountY), 0.0f);
    drawCentred("---", kLSRuleY);
  }
  gmScreen::Render();
  // Asked on each frame but does its work once per film. The fade follows it and is written every
  // frame, as a grey from black to white.
  ApplyFMVTexture();
  setScreenMaterial(gxColor(m_movieFade, m_movieFade, m_movieFade, 1.0f));
}

// The fade travels in the diffuse colour alone, with ambient and specular black. The material goes
// on the node's own mesh, the blend mode on its whole tree.
void gmScreenPrGRingLevelSelect::setScreenMaterial(const gxColor& diffuse) {
  using namespace gmScreenPrGRingLevelSelectImpl;
  if (m_movieScreenNode == nullptr) return;
  gxMaterial material;
  material.ambient = gxColorBlack;
  material.diffuse = diffuse;
  material.specular = gxColorBlack;
  material.specularPower = 0.0f;
  LevelScreenSurfaces(*m_movieScreenNode, gxVisitor_ApplyMaterial(material), false);
  LevelScreenSurfaces(*m_movieScreenNode, gxVisitor_ApplyPixelBlend(kLSScreenBlend), true);
}

void gmScreenPrGRingLevelSelect::ApplyFMVTexture() {
  using namespace gmScreenPrGRingLevelSelectImpl;
  gmUIPreGame* preGame = gmUIPreGame::GetInstance();
  gxTexture* texture = preGame != nullptr ? preGame->GetFMVTexture() : nullptr;
  // Waits for a film that has been started and has its texture. Clearing the flag next keeps the
  // work below to one run per film.
  if (!m_moviePending || texture == nullptr) return;
  m_moviePending = false;
  // Turns the fade in Update upwards. It is set before the node is tested, so the state moves on
  // even without a screen in the room.
  m_movieShown = true;
  fmvStreamProperties properties;
  if (fmvStream* stream = preGame->GetFMVStream()) stream->GetProperties(properties);
  if (m_movieScreenNode == nullptr) return;
  LevelScreenSurfaces(*m_movieScreenNode, gxVisitor_ApplyTexture(texture, 0), true);
  LevelScreenSurfaces(*m_movieScreenNode, gxVisitor_ApplyPixelBlend(kLSScreenBlend), true);
  // Every node gets its own copy, which it owns: the one made here only serves as the pattern.
  const gmUIFMVScreenBehaviour pattern(m_movieScreenNode, properties.uScale, properties.vScale);
  gxVisitor_ForEachNodeInTree(gmVisitor_ApplyRenderBehaviour(&pattern)).Visit(*m_movieScreenNode);
}

// Takes the texture off and leaves the screen with a diffuse alpha of 0. The fade and the shown
// flag are reset even without a node, so the next film starts from black.
void gmScreenPrGRingLevelSelect::EraseFMVTexture() {
  using namespace gmScreenPrGRingLevelSelectImpl;
  if (m_movieScreenNode != nullptr) {
    LevelScreenSurfaces(*m_movieScreenNode, gxVisitor_ApplyTexture(nullptr, 0), true);
    LevelScreenSurfaces(*m_movieScreenNode, gxVisitor_ApplyPixelBlend(kLSScreenBlend), true);
    gxMaterial material;
    material.ambient = gxColorBlack;
    material.diffuse = gxColor(1.0f, 1.0f, 1.0f, 0.0f);
    material.specular = gxColorBlack;
    material.specularPower = 0.0f;
    LevelScreenSurfaces(*m_movieScreenNode, gxVisitor_ApplyMaterial(material), false);
  }
  m_movieFade = 0.0f;
  m_movieShown = false;
}

// Gives 0 when there is no player, the same value that stands for no voice in m_musicVoices, so a
// later move-in tries again.
unsigned int gmScreenPrGRingLevelSelect::StartLoop(gmSoundID loop, float pan) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  return player != nullptr ? player->PlayVoiceImmediate(loop, pan, false) : 0;
}

void gmScreenPrGRingLevelSelect::StopLoop(unsigned int voice) {
  if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) player->StopVoice(voice, true);
}

// Called once m_selected and m_previous hold the new and the old position, as it needs both. It
// starts no film itself: with the stream stopped, Update starts the one for the new selection.
void gmScreenPrGRingLevelSelect::selectionStep() {
  using namespace gmScreenPrGRingLevelSelectImpl;
  if (gmUIPreGame* preGame = gmUIPreGame::GetInstance()) preGame->StopFMV();
  EraseFMVTexture();
  for (const char* name : kLSStepRings) {
    if (gmMovingObjectState* ring = LevelRing(name)) ring->FadeAndGrowOutThenDropIn();
  }
  m_globeTarget = mlQuaternionFromEulerAngles(c_globeLocationAngles[GetSelectedEpisode()]);
  gmMovingObjectState* previous = LevelMarker(c_locationMarkers[GetEpisode(m_previous)]);
  // Update pulses the selected marker only, so the one left behind would stay at whatever size the
  // pulse had reached.
  if (previous != nullptr && previous->m_Node != nullptr) previous->m_Node->SetScale(1.0f);
  SetFerronisState();
  gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
  const gmInputManager* input = gmInputManager::GetInstance();
  const float x = input != nullptr ? input->GetAxis(kLSLevelPlayer, kLSAxisCommand) : 0.0f;
  if (x > kLSStickClick || x < -kLSStickClick) {
    if (!m_stickLatch) {
      gmUIFrontEnd::PlaySound(gmSoundID_UI_Scroll);
      m_stickLatch = true;
    }
  } else {
    m_stickLatch = false;
  }
}

// The panel decides what an input does: while it is hidden the episode list answers, otherwise
// Cancel closes the panel and the rest is left to the base class. The info request comes after
// both.
const char* gmScreenPrGRingLevelSelect::ProcessInput(feInput input, fePlayer player) {
  gmItemExtraInfo& panel = gmRingScreenControls::RequireExtraInfo(*this);
  gmItemHelpText& help = gmRingScreenControls::RequireHelpText(*this);
  if (panel.GetSlideState() == gmItemExtraInfo::Slide_Hidden) {
    switch (input) {
      case feInput_Left:
      case feInput_Right: {
        // Kept for the name in Render and for resetting the old marker in selectionStep.
        m_previous = m_selected;
        if (input == feInput_Left) {
          // Wraps at both ends: with three entries, Left from 0 goes to 2 and Right from 2 goes to
          // 0. With a single entry both lead back to 0, which counts as no move and plays the dead
          // sound.
          m_selected = m_selected - 1 < 0 ? m_count - 1 : m_selected - 1;
        } else {
          m_selected = m_selected + 1 >= m_count ? 0 : m_selected + 1;
        }
        if (m_selected == m_previous) {
          gmUIFrontEnd::PlaySound(gmSoundID_UI_Dead);
        } else {
          selectionStep();
        }
        break;
      }
      case feInput_Select: {
        const int episode = GetSelectedEpisode();
        const gmMetaGameEpisodeStaticData* record = gmScreenPrGRingLevelSelectImpl::LevelEpisodeRecord(episode);
        const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
        // A missing record asks for no robots, and missing progress counts as none found.
        const int needed = record != nullptr ? record->m_gizmiteUnlockCount : 0;
        const int found = progress != nullptr ? progress->GetTotalNumberOfGizmitesFound() : 0;
        // With 20 needed and 15 found the episode is refused, and the panel shows both numbers. An
        // equal count is enough to enter.
        if (found < needed) {
          gmUIFrontEnd::PlaySound(gmSoundID_UI_Cancel);
          const std::string status = gmTextFormat::FormatKey(c_powerStatusKey, {needed, found});
          // The panel gets its contents before it slides in.
          panel.SetInfoNonGizmite(m_nameKeys[episode], status, c_powerHeadKey, gmItemExtraInfo::Icon_Level, false);
          if (panel.GetSlideState() == gmItemExtraInfo::Slide_Hidden) {
            panel.SetState(true);
            help.FadeToNewHelpText(gmRingScreenControls::c_extraInfoHelp, "");
          }
          break;
        }
        if (gmMetaGameEpisodeData* current = gmMetaGame::GetEpisodeData()) {
          if (current->GetEpisode() != c_keepEpisode) {
            // Has to be compared before SetEpisode overwrites the old number. Choosing the current
            // episode again asks for no reload.
            if (episode != current->GetEpisode()) gmUIPreGame::s_ReloadLevel = true;
            current->SetEpisode(episode);
          }
        }
        // Going forward keeps the two loops playing into the next screen.
        m_leavingBackwards = false;
        if (feSystem* system = GetParentSystem()) system->GoToScreen(c_warpGateScreen, true);
        gmUIFrontEnd::PlaySound(gmSoundID_UI_Select);
        for (int voice = 0; voice < gmScreenPrGRingLevelSelectImpl::kLSWarpGateOpenVoices; ++voice) {
          gmUIFrontEnd::PlaySound(gmSoundID_UI_WarpGate_Open);
        }
        break;
      }
      case feInput_Cancel:
        // Set as the player leaves, because ExecTransition_Inactive reads it later to stop the
        // loops and bring the music back.
        m_leavingBackwards = true;
        if (feSystem* system = GetParentSystem()) system->GoToScreen(c_mainMenuScreen, true);
        gmUIFrontEnd::PlaySound(gmSoundID_UI_Cancel);
        break;
      default:
        break;
    }
  } else if (input == feInput_Cancel) {
    panel.SetState(false);
    // Puts the screen's own help text back in place of the panel's.
    help.FadeToNewHelpText(c_helpText, "");
  }
  if (m_infoRequest) {
    // Follows the switch, so the panel describes the episode selected by this input. A panel of
    // another type is toggled with the contents it already has.
    if (auto* level = dynamic_cast<gmItemExtraInfoLevel*>(&panel)) level->SetInfoLevel(GetSelectedEpisode());
    // A temporary is enough here: this screen keeps its info request in its own flag and uses the
    // controls just for the toggle.
    gmRingScreenControls().TogglePanel(panel, help, c_helpText, "");
  }
  return feScreen::ProcessInput(input, player);
}

void AddFactoryMethod_gmScreenPrGRingLevelSelect(feFactory<feScreen>& factory) {
  factory.Register<gmScreenPrGRingLevelSelect>();
}
