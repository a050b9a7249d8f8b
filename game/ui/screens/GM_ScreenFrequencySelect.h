// The intro's choice between the 50 Hz picture and 60 Hz (PAL60), with a test of 60 Hz first if the player
// wants it, and a time-out that falls back to 50 Hz. Only a screen named "PAL_FrequencySelect" builds its
// menu and takes Select.
#pragma once
#include "game/ui/screens/GM_ScreenMenu.h"

class gxxText2DContext;

class gmScreenFrequencySelect : public gmScreenMenu {
 public:
  static constexpr char Type[] = "GMScreenFrequencySelect";
  static constexpr char c_screenName[] = "PAL_FrequencySelect";
  static constexpr char c_50HZInstructKey[] = "KEY_50HZTEXT";
  static constexpr char c_60HZInstructKey[] = "KEY_60HZTEXT";
  static constexpr char c_60HZTestInstructKey[] = "KEY_TESTTEXT";
  static constexpr char c_titleKey[] = "KEY_FREQUENCY_SELECT_HEADING2";
  static constexpr char c_item50Key[] = "KEY_FREQUENCY_SELECT_50HZ";
  static constexpr char c_item60Key[] = "KEY_FREQUENCY_SELECT_60HZ";
  static constexpr char c_itemTestKey[] = "KEY_FREQUENCY_SELECT_TEST2";
  static constexpr char c_nullKey[] = "KEY_NULL";
  static constexpr float c_timeOut = 30.0f;
  static constexpr float c_explanationX = 50.0f;
  static constexpr float c_explanationY = 195.0f;

  gmScreenFrequencySelect();
  ~gmScreenFrequencySelect() override;
  const char* GetType() const override { return Type; }

  void LoadResources() override;
  void ExecTransition_Active() override;
  void Update(float dt) override;
  // Moves, Select and the time-out; the framework's own handling is not used.
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override;

  float GetTimeOut() const { return m_timeOut; }
  const std::string& GetExplanation(int index) const { return m_explanations[index]; }
  // PAL60 on or off, the PAL display mode that follows with blank frames, the frame-rate target.
  static void ApplyDisplayChoice(bool pal60);

 private:
  bool isNamed() const;

  std::string m_explanations[3];
  std::unique_ptr<gxxText2D> m_explanationText;
  std::unique_ptr<gxxText2DStyle> m_explanationStyle;
  std::unique_ptr<gxxText2DContext> m_explanationContext;
  float m_timeOut = c_timeOut;
};

using gmScreenFrequencySelectFactoryMethod = feFactoryMethod<gmScreenFrequencySelect, feScreen>;
