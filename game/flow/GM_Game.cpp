#include "game/flow/GM_Game.h"

#include "animation/AN_AnimationManager.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/GM_SampleBirds.h"
#include "game/flow/GM_SampleWalker.h"
#include "graphics/device/GX_ConsoleText.h"
#include "graphics/device/GX_Font.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_DisplayListPerNode.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "sound/game/GM_SoundSystem3.h"

#include <memory>

namespace gmGameImpl {

// Room of the view's own display list: the sample scene and the nodes of its birds.
constexpr int kSampleDisplayListSize = 1000;

// Strips (0x20 with 0x2000) and the device's geometry (0x2), through the whole tree (0x1).
constexpr unsigned int kSampleSceneOptimisations = 0x20 | 0x2000 | 0x2 | 0x1;
// The sky behind the sample scene. The device clears the whole frame to it (both fields of a dual-field
// frame); the view's own clear keeps the colour and resets depth and alpha, as its background is transparent.
constexpr unsigned int kSampleSkyColour = 0xFF4D7399;
// The time step of the sample's animation, one frame at 30 frames a second.
constexpr float kSampleAnimationStep = 1.0f / 30.0f;
// The walker stands on the ground between the camera and the boxes, two and a half times its size so that
// the camera sees it from afar whole, walking in place towards -y, its right hand (and the torch in it)
// turned towards the camera.
constexpr float kWalkerX = -2.0f;
constexpr float kWalkerY = 1.0f;
constexpr float kWalkerHeadingDegrees = -90.0f;
constexpr float kWalkerScale = 2.5f;

// Until the game's screens draw their own: the console text and a line of the sample font on every frame.
void DrawSampleText(gxxText2D& text) {
  if (g_consoleText != nullptr) {
    g_consoleText->SetColor(0xFFFFE080);
    g_consoleText->Print(1, 1, "Console text: frame %d", g_newFrameCount);
  }
  text.RenderImmediate("Sample font: The quick brown fox", mlVector2D(40.0f, 120.0f), 0.0f);
}

bool SameName(const qorString& nodeName, const char* name) {
  return nodeName == name;
}

// The device's display mode as a viewport's rectangle: the whole picture.
gxDeviceRect DisplayRect(const gxRenderDeviceBase& device) {
  const gxDisplayModeInfo mode = device.GetDisplayModeInfo(-1);
  return gxDeviceRect(0.0f, 0.0f, static_cast<float>(mode.width), static_cast<float>(mode.height));
}

// Until the game's levels draw their own: the sample scene with the sample walker and birds in it, compiled for
// the device and seen from its camera "View" through a viewport of the whole display (one field of a dual-field
// frame).
class SampleView {
 public:
  explicit SampleView(gxRenderDeviceBase& device)
      : m_root(gxSceneManager::LoadSceneNode("Scenes/Sample", gxSceneFileFormat_Binary)),
        m_viewport(DisplayRect(device)),
        m_displayList(kSampleDisplayListSize) {
    m_display.SetDisplayList(0, &m_displayList);
    if (m_root == nullptr) return;
    gxSceneOptimiser::OptimiseTree(m_root.get(), kSampleSceneOptimisations);
    m_display.SetViewport(&m_viewport);
    m_display.SetCamera(dynamic_cast<gxCamera*>(m_root->FindNode("View", SameName)));
    device.SetRenderState(gxRenderState_BackgroundColor, static_cast<int>(kSampleSkyColour));
    m_walker = std::make_unique<gmSampleWalker>(
        *m_root, kSampleSceneOptimisations, mlVector3D(kWalkerX, kWalkerY, 0.0f), kWalkerHeadingDegrees, kWalkerScale);
    m_birds = std::make_unique<gmSampleBirds>(*m_root, kSampleSceneOptimisations);
  }
  // Animates the actors, then moves the effects (the torch releases at the hand's new place), culls and draws
  // the view; a scene without its camera draws nothing.
  void Render() {
    gmSampleBirds::Update(kSampleAnimationStep);
    gxxEffectManager::Update(kSampleAnimationStep);
    m_display.Render();
  }

 private:
  std::unique_ptr<gxSceneNode> m_root;
  gxViewport m_viewport;
  gxDisplayListPerNode m_displayList;
  gxSceneDisplay m_display;
  std::unique_ptr<gmSampleWalker> m_walker;
  std::unique_ptr<gmSampleBirds> m_birds;
};

}  // namespace gmGameImpl

gmGame::gmGame() {
  utLocalisation::SetHalfFrameRate(true);
}

gmGame::~gmGame() = default;

void gmGame::Startup() {
  gmExecutor::Startup();
  // Before any scene loads: the effect node classes, and the list the emitters join as they load.
  gxxEffectManager::Startup();
  anAnimationManager::Startup(500, 50, 50);
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  m_text = std::make_unique<gxxText2D>(gxxFontManager::LoadFont("Sample"));
  m_view = std::make_unique<gmGameImpl::SampleView>(*device);
}

void gmGame::Shutdown() {
  // The frames in flight draw before what they draw goes: two empty frames.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->Flush(0);
  m_view.reset();
  m_text.reset();
  anAnimationManager::Shutdown();
  gxxEffectManager::Shutdown();
  gmExecutor::Shutdown();
}

bool gmGame::Update() {
  if (!gmExecutor::Update()) return false;
  gmSoundSystem3::BeginFrame();
  if (gmSoundSystem3* sound = gmSoundSystem3::Instance()) sound->Update(utLocalisation::GetTimeStep());
  gmSoundSystem3::EndFrame();
  return true;
}

void gmGame::Render() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  device->BeginFrame();
  m_view->Render();
  // The 2-D overlays go over the finished picture, at the display's resolution, not into a field.
  if (gxRenderScheme* scheme = device->GetRenderScheme()) scheme->DownsampleToFrontBuffer();
  gmGameImpl::DrawSampleText(*m_text);
  device->EndFrame();
}
