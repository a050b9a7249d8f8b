// A game screen over a full-screen background picture, fading in from black as it moves in and out to
// black as it moves out.
#pragma once
#include "game/ui/screens/GM_Screen.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_RenderDeviceTypes.h"

#include <string>

class gxTexture;

class gmScreenBG : public gmScreen {
 public:
  static constexpr char Type[] = "GMScreenBG";
  static constexpr int c_version = 1;
  static constexpr char c_backgroundFolder[] = "UserInterface/Textures/Background/";
  static constexpr char c_quadItem[] = "BGQuad";
  static constexpr char c_splashScreen[] = "Splash";
  // The picture shown without its top and bottom sixteenths.
  static constexpr char c_croppedPicture[] = "Dorvik";
  // Bytes of the device's default texture region while the splash screen shows.
  static constexpr int c_splashRegionBytes = 358400;

  gmScreenBG();
  ~gmScreenBG() override = default;
  const char* GetType() const override { return Type; }
  void GetVersion(std::string& chain) const override;
  bool serialiseCheck(std::string& chain) const override;
  // The game screen's keys, then "m_textureFilename".
  void BrindleToMirelle() override;
  void ExecTransition_MoveIn() override;
  void ExecTransition_MoveOut() override;
  // The picture (no texture archive, or a picture without height, is fatal) and the quad over the
  // viewport; then the items.
  void LoadResources() override;
  void UnloadResources() override;
  // The picture, the items, then the fade.
  void Render() override;

  void SetTextureFilename(const std::string& name) { m_textureFilename = name; }
  const std::string& GetTextureFilename() const { return m_textureFilename; }
  gxTexture* GetTexture() const { return m_texture; }
  void SetColour(const gxColor& colour) { m_colour = colour; }

 private:
  std::string m_textureFilename;
  gxTexture* m_texture = nullptr;
  gxScreenVertex m_quad[2];
  gxColor m_colour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
};
