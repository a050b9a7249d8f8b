// One or two centred lines of help near the bottom of the screen, each on a translucent dark band. A change
// of text fades over: the old text fades out, the band stays, the new text fades in; the item also fades
// with its screen's transitions.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "game/ui/framework/FE_FactoryMethod.h"
#include "game/ui/framework/FE_Item.h"
#include "graphics/device/GX_Color.h"

#include <cstdint>
#include <memory>
#include <string>

class gxxFont;
class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

class gmItemHelpText : public feItem {
 public:
  static constexpr char Type[] = "GMItemHelpText";
  static constexpr int c_version = 1;
  static constexpr char c_TheFontName[] = "deckfont";
  static constexpr gxColor c_TextColor = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  static constexpr gxColor c_BarColor = gxColor(0.05f, 0.05f, 0.05f, 0.65f);
  static constexpr float c_sizeScale = 0.9f;
  static constexpr float c_fadeOutRate = 2.0f;
  static constexpr float c_wait = 0.15f;
  enum FadeState { Fade_Steady = 0, Fade_Waiting = 1, Fade_Out = 2, Fade_In = 3 };
  // Bands and lines, in pixels upwards from the bottom edge.
  static constexpr float c_upperBandTop = 91.0f;
  static constexpr float c_bandsMiddle = 67.0f;
  static constexpr float c_lowerBandBottom = 43.0f;
  static constexpr float c_firstLineOfTwoY = 86.0f;
  static constexpr float c_lineY = 62.0f;

  gmItemHelpText();
  ~gmItemHelpText() override;
  const char* GetType() const override { return Type; }
  void GetVersion(std::string& chain) const override;
  bool serialiseCheck(std::string& chain) const override;
  // The base's part; the two keys as text.
  void serialiseData(pkSerialiser& s) override;
  // The base's part; then "m_helpText" and "m_helpText2", translated, become the shown and pending lines.
  void BrindleToMirelle() override;

  // The keys' texts wait for the fade-out to end.
  void FadeToNewHelpText(const std::string& firstKey, const std::string& secondKey);

  bool LoadResources() override;
  bool UnloadResources() override;
  void Update(float dt) override;
  void Render() override;
  void ExecTransition_MoveIn() override;

  FadeState GetFadeState() const { return m_fadeState; }
  float GetFadeAlpha() const { return m_fadeAlpha; }
  const std::string& GetShownLine1() const { return m_shownLine1; }
  const std::string& GetShownLine2() const { return m_shownLine2; }
  const std::string& GetPendingLine1() const { return m_pendingLine1; }
  const std::string& GetPendingLine2() const { return m_pendingLine2; }
  std::uint32_t GetLowerBandColour() const { return m_lowerBandColour; }
  std::uint32_t GetUpperBandColour() const { return m_upperBandColour; }
  const gxColor& GetTextColour() const;

 private:
  void setTextColour(const gxColor& colour);
  void setLines(const std::string& first, const std::string& second);

  FadeState m_fadeState = Fade_Steady;
  float m_fadeAlpha = 1.0f;
  float m_waitTimer = 0.0f;
  mlVector2D m_displaySize = mlVector2D(0.0f, 0.0f);
  std::string m_shownLine1;
  std::string m_pendingLine1;
  std::string m_shownLine2;
  std::string m_pendingLine2;
  std::string m_key1;
  std::string m_key2;
  std::uint32_t m_lowerBandColour = 0;
  std::uint32_t m_upperBandColour = 0;
  std::unique_ptr<gxxText2D> m_text;
  gxxFont* m_font = nullptr;
  std::unique_ptr<gxxText2DStyle> m_style;
};

using gmItemHelpTextFactoryMethod = feFactoryMethod<gmItemHelpText, feItem>;
