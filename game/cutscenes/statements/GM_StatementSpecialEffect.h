// A cut-scene script's screen and camera effects, one line each, chosen by the word that follows the line's first
// word and lasting the seconds after it: fades, letterbox bars, camera shake, HUD, motion blur, lens filter and HQ
// messages.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/cutscenes/GM_CutSceneParameter.h"
#include "game/cutscenes/GM_CutSceneStatementBase.h"
#include "graphics/device/GX_Color.h"

#include <memory>

class gmView;

class gmStatementSpecialEffect : public gmCutSceneStatementBase {
 public:
  enum Effect : int {
    FadeToColor = 0,
    FadeFromColor = 1,
    CropIn = 2,
    CropOut = 3,
    CameraShake = 4,
    HudOn = 5,
    HudOff = 6,
    MotionBlurOn = 7,
    MotionBlurOff = 8,
    LensFilterOn = 9,
    LensFilterOff = 10,
    HQMessage = 11,
    HQMessageOff = 12,
    Other = 13,
  };

  gmStatementSpecialEffect() : gmCutSceneStatementBase(Type_SpecialEffect) {}

  float Update(float timeStep) override;
  void Reset() override;
  float GetTotalTime() const override { return m_duration; }
  void SetTotalTime(float seconds) override { m_duration = seconds; }
  void Serialise(pkSerialiser& serialiser) override;
  bool LoadSource(const std::vector<std::string>& words) override;
  void SaveSource(pkSerialiser& serialiser) override;

  // The effect's number; 13 for any other word.
  static int StringToEnum(const std::string& word);
  // The effects that read no duration.
  static bool TakesNoDuration(int effect);
  // The effects that end on their first update.
  static bool EndsAtOnce(int effect);

  int GetEffect() const { return m_effect; }
  const gmCutSceneParameter* GetParameter() const { return m_parameter.get(); }

 private:
  // The effect's work in this update, before its time advances.
  void Apply(gmView& view);

  gxColor m_color = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  float m_amount = 0.15f;
  float m_blurWeight = 0.7f;
  mlVector3D m_shake = mlVector3D(0.0f, 0.0f, 0.0f);
  float m_secondAmount = 0.0f;
  std::string m_textKey;
  int m_commands[4] = {90, 90, 90, 90};
  float m_duration = 0.0f;
  int m_effect = Other;
  bool m_started = false;
  float m_elapsed = 0.0f;
  std::unique_ptr<gmCutSceneParameter> m_parameter;
  std::string m_word;  // the sub-keyword as written, for writing the script back
};
