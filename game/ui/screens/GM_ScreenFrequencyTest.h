// The intro's timed test of the 60 Hz picture: 60 Hz while it is active, an explanation and a five-second
// countdown, then back to the frequency choice at 50 Hz.
#pragma once
#include "game/ui/screens/GM_ScreenMenuBG.h"

class gxxText2DContext;

class gmScreenFrequencyTest : public uiScreenMenuBG {
 public:
  static constexpr char Type[] = "GMScreenFrequencyTest";
  static constexpr char c_60HZTestKey[] = "KEY_60HZINFO";
  static constexpr char c_titleKey[] = "KEY_FREQUENCY_SELECT_TEST2";
  static constexpr float c_countdown = 5.0f;
  static constexpr float c_countdownScale = 1.9f;
  static constexpr float c_countdownY = 270.0f;

  gmScreenFrequencyTest();
  ~gmScreenFrequencyTest() override;
  const char* GetType() const override { return Type; }

  void LoadResources() override;
  void ExecTransition_MoveIn() override;
  void ExecTransition_Active() override;
  void ExecTransition_Inactive() override;
  void Update(float dt) override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void Render() override;

  float GetCountdown() const { return m_countdown; }
  // The countdown as shown: "%0.0f", and "0" once it is negative.
  static std::string CountdownText(float seconds);

 private:
  std::string m_explanation;
  std::unique_ptr<gxxText2D> m_explanationText;
  std::unique_ptr<gxxText2DStyle> m_explanationStyle;
  std::unique_ptr<gxxText2DContext> m_explanationContext;
  std::unique_ptr<gxxText2D> m_countdownText;
  std::unique_ptr<gxxText2DStyle> m_countdownStyle;
  float m_countdown = c_countdown;
};

using gmScreenFrequencyTestFactoryMethod = feFactoryMethod<gmScreenFrequencyTest, feScreen>;
