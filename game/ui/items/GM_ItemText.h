// A menu text entry: focused it glows in a cyan whose hue swings between 180 and 210 degrees once a second;
// disabled it stays visible and grey. It has no serialised form.
#pragma once
#include "game/ui/framework/FE_ItemActiveText.h"

class gmItemText : public feItemActiveText {
 public:
  static constexpr char Type[] = "GMItemText";
  static constexpr int c_version = 1;
  // The text library's alignment value of a centred text.
  static constexpr int c_centredStyleAlignment = 1;
  // The style type that wraps the text to the context width.
  static constexpr int c_wrappedStyleType = 1;

  gmItemText();
  ~gmItemText() override = default;
  const char* GetType() const override { return Type; }
  void GetVersion(std::string& chain) const override;
  bool serialiseCheck(std::string& chain) const override;
  // The text's keys, then the responses; a disabled entry stays visible; "m_textColour" is the colour.
  void BrindleToMirelle() override;
  // Fatal: these items are read from data objects only.
  void serialiseData(pkSerialiser& s) override;
  void Update(float dt) override;
  void ExecTransition_MoveIn() override;
  void Render() override;
  void Render_AsFocused() override;
  void Render_AsDisabled() override;

  // The glow's hue in degrees at a timer value in [0, 1).
  static float GlowHue(float timer);
  float GetGlowTimer() const { return m_glowTimer; }
  void SetGlowTimer(float timer) { m_glowTimer = timer; }

 protected:
  // The glow timer advanced by the seconds.
  void advanceGlow(float dt);
  // The text once in the style's current colour and the item's size.
  void renderPlain();

 private:
  float m_glowTimer = 0.0f;
};
