// The HUD scene's one content node: the list of HUD components in creation order (their update and draw
// order) and the 16-bit visibility mask that picks which of them draw. The configuration switch "showHUD"
// turns the whole HUD off.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class gmHUDComponent;
class gmPlayerHUD;

class gmHUD : public gxSceneNode {
 public:
  static constexpr unsigned short c_defaultMask = 0x037F;
  // The cut scenes' mask: the context message and the HQ message brief only.
  static constexpr unsigned short c_cutSceneMask = 0x0090;
  static constexpr unsigned short c_bitGizmites = 0x0001;
  static constexpr unsigned short c_bitHealth = 0x0002;
  static constexpr unsigned short c_bitCrosshair = 0x0008;
  static constexpr unsigned short c_bitContextMessage = 0x0010;
  static constexpr unsigned short c_bitMessageBrief = 0x0080;
  static constexpr unsigned short c_bitBossHealth = 0x0100;
  static constexpr unsigned short c_bitCollectionCount = 0x0200;
  static constexpr int c_componentCount = 15;

  explicit gmHUD(gmPlayerHUD* playerHUD);
  ~gmHUD() override;

  // Creates the fifteen components, placed from the player HUD's rectangle as it stands now.
  void Initialise();
  // Nothing while the HUD is switched off; else each component whose bit is in the mask, in list order.
  void Render() override;

  gmPlayerHUD* GetPlayerHUD() const { return m_playerHUD; }
  void SetBossHealthPercentage(float fraction);

  void SetVisibleMask(unsigned short mask) { m_visibleMask = mask; }
  unsigned short GetVisibleMask() const { return m_visibleMask; }
  void SetShow(bool show, bool second) {
    m_show = show;
    m_showSecond = second;
  }
  bool IsShown() const { return m_show; }
  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }

  // Every component, then the scene-node update.
  void UpdateComponents(float dt);
  const std::vector<gmHUDComponent*>& GetComponents() const { return m_components; }
  // Appends a component the HUD then owns.
  void AddComponent(gmHUDComponent* component) { m_components.push_back(component); }

 private:
  gmPlayerHUD* m_playerHUD;
  std::vector<gmHUDComponent*> m_components;
  unsigned short m_visibleMask = c_defaultMask;
  bool m_show = true;
  bool m_showSecond = false;
  bool m_enabled = true;
};
