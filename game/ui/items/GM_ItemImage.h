// A picture with explicit texture and pixel blend modes. It keeps the texture it found when it moved in and
// stays drawn while its screen moves out; a texture the archive does not know draws a white rectangle.
#pragma once
#include "game/ui/framework/FE_ItemImage.h"

class gmItemImage : public feItemImage {
 public:
  static constexpr char Type[] = "GMItemImage";
  static constexpr int c_version = 1;
  static constexpr int c_textureBlendNames = 6;
  static constexpr int c_pixelBlendNames = 16;
  // By index, the value given to the device as render state 4 and 8.
  static const char* const c_textureBlendName[c_textureBlendNames];
  static const char* const c_pixelBlendName[c_pixelBlendNames];

  ~gmItemImage() override = default;
  const char* GetType() const override { return Type; }
  void GetVersion(std::string& chain) const override;
  bool serialiseCheck(std::string& chain) const override;
  // The image's keys, then "m_textureBlendMode" and "m_pixelBlendMode".
  void BrindleToMirelle() override;
  // The image's data, then the two modes: ints in binary, names in text (read without regard to case; an
  // unknown name leaves the mode as it was).
  void serialiseData(pkSerialiser& s) override;
  void Render() override;
  // Stays in MoveOut, still drawn, until its screen turns Inactive.
  void ExecTransition_MoveOut() override {}

  int GetTextureBlendMode() const { return m_textureBlendMode; }
  int GetPixelBlendMode() const { return m_pixelBlendMode; }
  void SetBlendModes(int texture, int pixel) {
    m_textureBlendMode = texture;
    m_pixelBlendMode = pixel;
  }

 private:
  int m_textureBlendMode = 0;
  int m_pixelBlendMode = 0;
};
