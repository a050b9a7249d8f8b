// A menu text with an icon picture that spins like a turning coin, one turn every 2π/4 seconds.
#pragma once
#include "game/ui/items/GM_ItemText.h"

class gxTexture;

class gmItemIconText : public gmItemText {
 public:
  static constexpr char Type[] = "GMItemIconText";
  static constexpr int c_version = 1;
  // Radians a second.
  static constexpr float c_spinSpeed = 4.0f;

  ~gmItemIconText() override = default;
  const char* GetType() const override { return Type; }
  void GetVersion(std::string& chain) const override;
  bool serialiseCheck(std::string& chain) const override;
  // The menu text's keys, then "m_X1", "m_Y1", "m_X2", "m_Y2" and "m_TextureFile".
  void BrindleToMirelle() override;
  // No texture archive is fatal; the icon is looked up and the spin starts at 0; then the text's.
  bool LoadResources() override;
  void ExecTransition_MoveIn() override;
  void Update(float dt) override;
  // The icon squeezed by the spin, then the text.
  void Render() override;

  void SetIcon(float x1, float y1, float x2, float y2, const std::string& texture) {
    m_iconX1 = x1;
    m_iconY1 = y1;
    m_iconX2 = x2;
    m_iconY2 = y2;
    m_iconFile = texture;
  }
  float GetSpin() const { return m_spin; }
  void SetSpin(float spin) { m_spin = spin; }
  gxTexture* GetIconTexture() const { return m_icon; }

 private:
  float m_iconX1 = 0.0f;
  float m_iconY1 = 0.0f;
  float m_iconX2 = 0.0f;
  float m_iconY2 = 0.0f;
  std::string m_iconFile;
  gxTexture* m_icon = nullptr;
  float m_spin = 0.0f;
};
