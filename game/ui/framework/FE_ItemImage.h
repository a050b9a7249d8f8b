// A UI item that draws one texture of the texture archive stretched over a screen rectangle (y down from
// the top of the display). It moves in and out at once.
#pragma once
#include "game/ui/framework/FE_Item.h"

#include <string>

class gxTexture;

class feItemImage : public virtual feItem {
 public:
  static constexpr char Type[] = "ItemImage";
  static constexpr int c_version = 1;

  feItemImage() = default;
  ~feItemImage() override = default;

  // The first load looks the texture up; no texture archive is fatal.
  bool LoadResources() override;
  bool UnloadResources() override;
  void Update(float) override {}
  // The whole texture upright over the rectangle, less the video-mode offset; nothing without a texture.
  void Render() override;
  // Loads and goes Active at once.
  void ExecTransition_MoveIn() override;
  void ExecTransition_Active() override {}
  // Goes Inactive at once.
  void ExecTransition_MoveOut() override;
  void ExecTransition_Inactive() override;
  const char* GetType() const override { return Type; }
  void GetVersion(std::string& chain) const override;
  // "m_X1", "m_Y1", "m_X2", "m_Y2", "m_TextureFile", "m_RenderDepth".
  void BrindleToMirelle() override;
  bool serialiseCheck(std::string& chain) const override;
  void serialiseData(pkSerialiser& s) override;

  void SetRectangle(float x1, float y1, float x2, float y2) {
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
  }
  float GetX1() const { return m_x1; }
  float GetY1() const { return m_y1; }
  float GetX2() const { return m_x2; }
  float GetY2() const { return m_y2; }
  void SetTextureFile(const std::string& file) { m_textureFile = file; }
  const std::string& GetTextureFile() const { return m_textureFile; }
  float GetRenderDepth() const { return m_renderDepth; }

 protected:
  void serialiseImageData(pkSerialiser& s);
  // The texture the last load or draw found, or null.
  gxTexture* GetLoadedTexture() const { return m_texture; }

 private:
  float m_x1 = 0.0f;
  float m_y1 = 0.0f;
  float m_x2 = 0.0f;
  float m_y2 = 0.0f;
  std::string m_textureFile;
  float m_renderDepth = 0.0f;
  gxTexture* m_texture = nullptr;
};
