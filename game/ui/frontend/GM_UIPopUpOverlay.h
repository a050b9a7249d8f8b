// One message centred on the screen in a half-transparent black box with a two-pixel white frame, drawn over
// whatever the frame holds; an empty message draws nothing.
#pragma once
#include "graphics/device/GX_Text2DContext.h"
#include "graphics/device/GX_Text2DStyle.h"

#include <memory>
#include <string>

template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

class gmUIPopUpOverlay {
 public:
  static constexpr char c_font[] = "deckfont";
  static constexpr float c_textMargin = 64.0f;
  static constexpr std::uint32_t c_boxColour = 0x80000000u;
  static constexpr std::uint32_t c_frameColour = 0xFFFFFFFFu;

  gmUIPopUpOverlay();
  ~gmUIPopUpOverlay();
  gmUIPopUpOverlay(const gmUIPopUpOverlay&) = delete;
  gmUIPopUpOverlay& operator=(const gmUIPopUpOverlay&) = delete;

  void SetMessage(const std::string& message) { m_message = message; }
  void ClearMessage() { m_message.clear(); }
  const std::string& GetMessage() const { return m_message; }
  // The box and the message, centred; nothing for an empty message or while "deckfont" is not loaded.
  void RenderMessage();
  // The box in screen pixels (y down).
  void RenderMsgBox(float left, float top, float right, float bottom);

 private:
  std::unique_ptr<gxxText2D> m_text;
  std::unique_ptr<gxxText2DStyle> m_style;
  std::unique_ptr<gxxText2DContext> m_context;
  std::string m_message;
};
