// The player creature's context prompt (which button does what here) on a band that opens and closes in
// 0.2 s, with the buttons' glyphs in the text. Not drawn while the game is paused.
#pragma once
#include "game/ui/hud/GM_HUDComponent.h"

#include <memory>
#include <string>

class gxxText2DContext;
class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;

class gmHUDContextMessage : public gmHUDComponent {
 public:
  enum State { State_Hidden = 0, State_Opening = 1, State_Shown = 2, State_Closing = 3 };
  static constexpr float c_openTime = 0.2f;
  static constexpr const char* c_font = "deckfont";

  gmHUDContextMessage(const mlVector2D& position, gmHUD* hud);
  ~gmHUDContextMessage() override;

  void Update(float dt) override;

  State GetState() const { return m_state; }
  float GetTimer() const { return m_timer; }
  // The glyph a context button shows: the face buttons' own, '?' for any other.
  static char GlyphOfButton(int button);
  // The text as drawn: the creature's message formatted with its two buttons' glyphs; "" without one.
  std::string GetText() const;

 protected:
  void DoRender() override;

 private:
  std::unique_ptr<gxxText2D_template<char>> m_text;
  std::unique_ptr<gxxText2DStyle> m_style;
  std::unique_ptr<gxxText2DContext> m_context;
  float m_bandLeft = 0.0f;
  float m_bandRight = 0.0f;
  State m_state = State_Hidden;
  float m_timer = 0.0f;
};
