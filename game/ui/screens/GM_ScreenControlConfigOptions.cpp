/*
 * Shows a diagram of the controller: pieces cut from one texture, translated labels beside them
 * and a legend that tells two kinds of command apart by colour. LoadResources fetches the texture
 * and the font, and UnloadResources gives both back. All text goes through the single m_text,
 * whose style is white between draws; code that turns it yellow must turn it back. The screen has
 * no rows of its own, and Cancel leads to "ControllerSettings".
 */
#include "game/ui/screens/GM_ScreenControlConfigOptions.h"

#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DStyle.h"

#include <algorithm>

// Indexed by Label, so the order here must match the enum's; an entry left out would shift those
// after it and leave a null pointer at the end.
const char* const gmScreenControlConfigOptions::c_labelKeys[Label_Count] = {
    "KEY_CTL_MOVE",     "KEY_CTL_CAMERA",    "KEY_CTL_ACTION",     "KEY_CTL_FUSEBOND",
    "KEY_CTL_CHANGE",   "KEY_CTL_LOOK",      "KEY_CTL_JUMP",       "KEY_CTL_ABILITY",
    "KEY_CTL_PRIMARY",  "KEY_CTL_SECONDARY", "KEY_CTL_PAUSE",      "KEY_CTL_EXITLOOK",
    "KEY_CTL_LOOKZOOM", "KEY_CTL_BRAKE",     "KEY_CTL_ACCELERATE", "KEY_CTL_STEERING"};

namespace {

const gxColor kDiagramWhite(1.0f, 1.0f, 1.0f, 1.0f);
const gxColor kDiagramYellow(1.0f, 1.0f, 0.0f, 1.0f);
constexpr std::uint32_t kDiagramPictureColour = 0xFFFFFFFFu;
// Turns a texture position into a coordinate in which 255 is 1.0: 64 gives about 0.251.
constexpr float kPx = 1.0f / 255.0f;

gxScreenVertex DiagramVertex(float x, float y, float u, float v) {
  return gxScreenVertex{x, y, kDiagramPictureColour, u, v};
}

// One part of the controller texture drawn at a rectangle: first corner with its (u, v), second with its own.
struct DiagramPiece {
  float x1, y1, x2, y2;
  float u1, v1, u2, v2;
};

// Covers 256 by 160 pixels. As in the tables below, the corner with the larger y has the smaller
// v; swapping one without the other would turn the piece upside down.
const DiagramPiece kDiagramPicture = {60.0f, 100.0f, 316.0f, 260.0f, 0.0f, 160.0f * kPx, 1.0f, 0.0f};
// Each piece is 64 by 32 pixels and takes a patch of about that size from the texture, so it is
// drawn nearly unscaled. The two columns overlap between x 178 and 198.
const DiagramPiece kDiagramShoulders[4] = {
    {134.0f, 340.0f, 198.0f, 308.0f, 0.0f, 192.0f * kPx, 64.0f * kPx, 224.0f * kPx},
    {134.0f, 295.0f, 198.0f, 263.0f, 0.0f, 224.0f * kPx, 64.0f * kPx, 1.0f},
    {178.0f, 340.0f, 242.0f, 308.0f, 64.0f * kPx, 192.0f * kPx, 128.0f * kPx, 224.0f * kPx},
    {178.0f, 295.0f, 242.0f, 263.0f, 64.0f * kPx, 224.0f * kPx, 128.0f * kPx, 1.0f},
};
const DiagramPiece kDiagramSticks[2] = {
    {124.0f, 90.0f, 188.0f, 26.0f, 128.0f * kPx, 192.0f * kPx, 192.0f * kPx, 1.0f},
    {188.0f, 90.0f, 252.0f, 26.0f, 192.0f * kPx, 192.0f * kPx, 1.0f, 1.0f},
};

// Draws with whatever texture is set at the time, so m_controller must be set beforehand.
void DrawDiagramPiece(const DiagramPiece& piece) {
  gxImmediate::RenderRect(DiagramVertex(piece.x1, piece.y1, piece.u1, piece.v1),
                          DiagramVertex(piece.x2, piece.y2, piece.u2, piece.v2));
}

}  // namespace

gmScreenControlConfigOptions::gmScreenControlConfigOptions()
    : m_text(std::make_unique<gxxText2D>(nullptr)), m_style(std::make_unique<gxxText2DStyle>()) {}

// Defined here, where the text and style types are complete, as deleting them through their smart
// pointers requires.
gmScreenControlConfigOptions::~gmScreenControlConfigOptions() = default;

void gmScreenControlConfigOptions::LoadResources() {
  SetTitle("KEY_CONTROLLER_SET");
  SetRowCount(0);
  SetRowDrop(c_rowDrop);
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) {
    // The class is a setting of the archive that outlasts this call, so the previous one is put
    // back for later loads.
    const int previous = archive->GetClassForNewTextures();
    archive->SetClassForNewTextures(c_uiTextureClass);
    m_controller = archive->GetTexture(c_controllerTexture);
    archive->SetClassForNewTextures(previous);
  }
  m_font = gxxFontManager::LoadFont(c_fontName);
  m_text->SetFont(m_font);
  m_style->SetColor(kDiagramWhite);
  m_style->SetSizeScale(1.0f);
  m_text->SetStyle(*m_style);
  gmScreenInGMenu::LoadResources();
}

void gmScreenControlConfigOptions::UnloadResources() {
  // The null tests make a second unload harmless: neither the texture nor the font is given back
  // twice.
  if (m_controller != nullptr) {
    if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) archive->DeleteTexture(c_controllerTexture);
    m_controller = nullptr;
  }
  if (m_font != nullptr) {
    gxxFontManager::UnloadFont(c_fontName);
    m_font = nullptr;
    // Keeps the text object from holding on to a font that has been unloaded.
    m_text->SetFont(nullptr);
  }
  gmScreenInGMenu::UnloadResources();
}

void gmScreenControlConfigOptions::ExecTransition_MoveIn() {
  SetRowDrop(c_rowDrop);
  gmScreenInGMenu::ExecTransition_MoveIn();
}

const char* gmScreenControlConfigOptions::ProcessInput(feInput input, fePlayer player) {
  // Cancel is not used up here: the base still gets it, and its answer is the one returned.
  if (input == feInput_Cancel) {
    if (feSystem* system = GetParentSystem()) system->GoToScreen("ControllerSettings", true);
    gmUIFrontEnd::PlaySound(gmSoundID_UI_Cancel);
  }
  return gmScreenInGMenu::ProcessInput(input, player);
}

void gmScreenControlConfigOptions::Render() {
  if (!IsDrawEnabled()) return;
  // The order sets what lies on top: menu first, diagram over it, frame last.
  RenderInGameMenu();
  RenderControllerConfig();
  RenderInGameFrame();
}

void gmScreenControlConfigOptions::drawLabel(Label label, float x, float y, bool right, bool vehicle) {
  const std::string text = gmStringTable::Translate(c_labelKeys[label]);
  if (vehicle) m_text->GetStyle().SetColor(kDiagramYellow);
  // For a right-aligned label x is where the text ends: 40 pixels wide at x = 170, it starts at
  // 130. A longer translation thus grows away from the picture.
  const float left = right ? x - m_text->GetLength(text.c_str(), nullptr) : x;
  m_text->RenderImmediate(text.c_str(), mlVector2D(left, y), 0.0f);
  if (vehicle) m_text->GetStyle().SetColor(kDiagramWhite);
}

void gmScreenControlConfigOptions::RenderControllerConfig() {
  // Without a device nothing is drawn and m_legendRight keeps its last value.
  if (gxImmediate::GetDevice() == nullptr) return;
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
  gxImmediate::SetBlendMode(gxImmediate::Add);
  gxImmediate::SetTexture(m_controller);
  DrawDiagramPiece(kDiagramPicture);

  // Sticks.
  drawLabel(Label_Move, 170.0f, 115.0f, true, false);
  drawLabel(Label_Steering, 170.0f, 95.0f, true, true);
  drawLabel(Label_Camera, 200.0f, 115.0f, false, false);

  // Face buttons.
  gxImmediate::RenderLine(304.0f, 255.0f, 304.0f, 140.0f);
  drawLabel(Label_Action, 310.0f, 250.0f, false, false);
  drawLabel(Label_FuseBond, 310.0f, 220.0f, false, false);
  drawLabel(Label_Change, 310.0f, 190.0f, false, false);
  drawLabel(Label_Look, 310.0f, 160.0f, false, false);

  // Shoulder buttons.
  gxImmediate::SetTexture(m_controller);
  for (const DiagramPiece& piece : kDiagramShoulders) DrawDiagramPiece(piece);
  drawLabel(Label_Jump, 142.0f, 335.0f, true, false);
  drawLabel(Label_Brake, 142.0f, 315.0f, true, true);
  drawLabel(Label_Ability, 142.0f, 290.0f, true, false);
  drawLabel(Label_Primary, 237.0f, 335.0f, false, false);
  drawLabel(Label_Accelerate, 237.0f, 315.0f, false, true);
  drawLabel(Label_Secondary, 237.0f, 290.0f, false, false);

  drawLabel(Label_Pause, 220.0f, 260.0f, true, false);

  // Stick presses.
  gxImmediate::SetTexture(m_controller);
  for (const DiagramPiece& piece : kDiagramSticks) DrawDiagramPiece(piece);
  drawLabel(Label_ExitLook, 132.0f, 65.0f, true, false);
  drawLabel(Label_LookZoom, 242.0f, 65.0f, false, false);

  // The legend, framed round the longer of its two texts.
  const std::string robot = gmStringTable::Translate("KEY_CTL_ROBOT");
  const std::string vehicle = gmStringTable::Translate("KEY_CTL_VEHICLE");
  m_text->RenderImmediate(robot.c_str(), mlVector2D(330.0f, 115.0f), 0.0f);
  // The same yellow that drawLabel gives vehicle commands, which is what makes this line explain
  // them.
  m_text->GetStyle().SetColor(kDiagramYellow);
  m_text->RenderImmediate(vehicle.c_str(), mlVector2D(330.0f, 95.0f), 0.0f);
  m_text->GetStyle().SetColor(kDiagramWhite);
  // Measured on every draw, so the frame fits the current translations.
  const float widest = std::max(m_text->GetLength(robot.c_str(), nullptr), m_text->GetLength(vehicle.c_str(), nullptr));
  // The texts start at 330 and the frame at 325, so 5 pixels are left on either side: a widest
  // text of 80 puts the right edge at 415.
  m_legendRight = 330.0f + widest + 5.0f;
  gxImmediate::RenderLine(325.0f, 120.0f, m_legendRight, 120.0f);
  gxImmediate::RenderLine(325.0f, 75.0f, m_legendRight, 75.0f);
  gxImmediate::RenderLine(325.0f, 120.0f, 325.0f, 75.0f);
  gxImmediate::RenderLine(m_legendRight, 120.0f, m_legendRight, 75.0f);
}
