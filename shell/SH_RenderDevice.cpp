#include "shell/SH_RenderDevice.h"

#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationStream.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_String.h"
#include "graphics/device/GX_ConsoleText.h"
#include "graphics/device/GX_Font.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_TextureArchiveSimple.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_System.h"
#include "platform/host/HOST_Options.h"
#include "shell/SH_SampleBirds.h"
#include "shell/SH_SampleWalker.h"

#include <cstdlib>
#include <memory>

namespace {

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

// A window can end the run only where one can open.
bool WindowPossible() {
  if (platform::host::Headless()) return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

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

// Until the game's levels draw their own: the sample scene with the sample walker and birds in it, compiled for
// the device and seen from its camera "View" through a 640 x 448 viewport (one field of a dual-field frame).
class SampleView {
 public:
  explicit SampleView(gxRenderDeviceBase& device)
      : m_root(gxSceneManager::LoadSceneNode("Scenes/Sample", gxSceneFileFormat_Binary)),
        m_viewport(gxDeviceRect(0.0f, 0.0f, 640.0f, 448.0f)) {
    if (m_root == nullptr) return;
    gxSceneOptimiser::OptimiseTree(m_root.get(), kSampleSceneOptimisations);
    m_display.SetViewport(&m_viewport);
    m_display.SetCamera(dynamic_cast<gxCamera*>(m_root->FindNode("View", SameName)));
    device.SetRenderState(gxRenderState_BackgroundColor, static_cast<int>(kSampleSkyColour));
    m_walker = std::make_unique<shSampleWalker>(
        *m_root, kSampleSceneOptimisations, mlVector3D(kWalkerX, kWalkerY, 0.0f), kWalkerHeadingDegrees, kWalkerScale);
    m_birds = std::make_unique<shSampleBirds>(*m_root, kSampleSceneOptimisations);
  }
  // Animates the actors, then moves the effects (the torch releases at the hand's new place), culls and draws
  // the view; a scene without its camera draws nothing.
  void Render() {
    shSampleBirds::Update(kSampleAnimationStep);
    gxxEffectManager::Update(kSampleAnimationStep);
    m_display.Render();
  }

 private:
  std::unique_ptr<gxSceneNode> m_root;
  gxViewport m_viewport;
  gxSceneDisplay m_display;
  std::unique_ptr<shSampleWalker> m_walker;
  std::unique_ptr<shSampleBirds> m_birds;
};

}  // namespace

void shRunRenderDevice() {
  if (platform::host::FrameLimit() == 0 && !WindowPossible()) return;
  // Dual-field frames are supersampled at the display's own height.
  g_gxPS2_dualFieldAntialiasSampleRatioY = 1.0f;
  gxSystem::Startup();
  anAnimationManager::Startup(500, 50, 50);
  g_anAnimationStreamPackChannels = true;
  // The console device makes its vertex and geometry sets through the geometry library.
  gxPS2_RegisterGeometryOperations();
  gxRenderDeviceBase* device = gxRenderDeviceManager::CreateDevice();
  device->Startup();
  g_qorDisplayFatalError = platform::host::FatalScreen();
  static gxTextureArchiveSimple s_textures;
  gxxFontManager::Startup("/fonts", true);
  gxxText2D text(gxxFontManager::LoadFont("Sample"));
  SampleView view(*device);
  for (;;) {
    device->BeginFrame();
    view.Render();
    DrawSampleText(text);
    device->EndFrame();
  }
}
