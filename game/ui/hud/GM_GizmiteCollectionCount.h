// The count of companion robots found against the number the last episode needs, shown once episode 6 is
// completed while too few have been found.
#pragma once
#include "game/ui/hud/GM_HUDComponent.h"

#include <memory>

class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;

class gmGizmiteCollectionCount : public gmHUDComponent {
 public:
  static constexpr const char* c_font = "deckfont";

  gmGizmiteCollectionCount(const mlVector2D& position, gmHUD* hud);
  ~gmGizmiteCollectionCount() override;

  // Whether the counter shows, and the two numbers.
  static bool IsShown(int& found, int& needed);

 protected:
  void DoRender() override;

 private:
  gxTexture* m_counterTexture = nullptr;
  std::unique_ptr<gxxText2D_template<char>> m_text;
  std::unique_ptr<gxxText2DStyle> m_style;
  float m_alpha = 1.0f;
};
