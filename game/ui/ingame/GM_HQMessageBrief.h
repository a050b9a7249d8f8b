// The transmission from headquarters: up to three lines of briefing text on a dark band near the top of the
// view (the newest flashing white once), and at the right a small window with the speaking HQ character's
// face over animated static. The cut-scene system adds lines and opens and closes band and window; that
// state is shared by every brief. Also the glyph of the button a command is mapped to.
#pragma once
#include "game/ui/hud/GM_HUDComponent.h"

#include <memory>
#include <string>

struct gmCutSceneMessageBriefData;
class gxxText2DContext;
class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;

class gmHQMessageBrief : public gmHUDComponent {
 public:
  enum State { State_Closed = 0, State_Opening = 1, State_Open = 2, State_Closing = 3 };
  static constexpr int c_lineCount = 3;
  static constexpr float c_openTime = 0.35f;
  static constexpr float c_cursorTime = 0.75f;
  static constexpr const char* c_font = "DeckFont";

  gmHQMessageBrief(const mlVector2D& position, gmHUD* hud);
  ~gmHQMessageBrief() override;

  void Update(float dt) override;

  static void AddMessageFromHQ(gmCutSceneMessageBriefData* data);
  static void ShowMessageBriefs(bool show);
  static void ShowTransmissionVideo(bool show);
  // The glyph of the button command `command + 2` is mapped to for the active player; 0 for 90 (none) and
  // for any button without a glyph.
  static char ConvertInputCommandToChar(int command);
  // The glyph of an input mapping index (0 for one without).
  static char GlyphOfButton(int button);

  static int GetMessageCount() { return s_messageCount; }
  static const std::string& GetLine(int index) { return s_messageBrief[index]; }
  static float GetCursorTimer() { return s_cursorTimer; }
  static State GetVideoState() { return s_currentState; }
  static State GetBriefState() { return s_messageBriefState; }
  // Every shared value back to its start (a new run, and tests).
  static void ResetShared();
  // The grey of line `index` this frame: 0.7, lifted to white over the newest line's flash.
  static float LineGrey(int index);

  float GetVideoOpen() const { return m_videoOpen; }
  float GetBriefOpen() const { return m_briefOpen; }

 protected:
  void DoRender() override;

 private:
  static std::string s_messageBrief[c_lineCount];
  static int s_messageCount;
  static gmCutSceneMessageBriefData* s_briefData;
  static float s_cursorTimer;
  static State s_currentState;
  static State s_messageBriefState;
  static int s_staticFrame;

  float m_videoOpen = 0.0f;
  float m_briefOpen = 0.0f;
  std::unique_ptr<gxxText2D_template<char>> m_text;
  std::unique_ptr<gxxText2DStyle> m_style;
  std::unique_ptr<gxxText2DContext> m_context;
  gxTexture* m_faceTexture = nullptr;
  gxTexture* m_staticTexture = nullptr;
  mlVector2D m_textOrigin;
  mlVector2D m_textCorner;
};
