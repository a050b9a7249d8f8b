// The HQ message before the home world: Ferronis lowers into view, Devourax turns, the camera flies along
// three way points and the message plays as a music sting, the call to Ferronis when enough companion
// robots have been found to open it and the call to find more otherwise. When the sting has ended the
// screen goes on to the level ring, which opens on Ferronis.
#pragma once
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/framework/FE_Factory.h"

class gmScreenPrGHQComm : public gmScreen {
 public:
  static constexpr char Type[] = "GMScreenPrGHQComm";
  // A camera timer that is done or not started.
  static constexpr float c_timerOff = -10.0f;
  static constexpr float c_timerDone = -5.0f;
  static constexpr float c_firstCameraDelay = 5.0f;
  static constexpr float c_secondCameraDelay = 10.0f;
  static constexpr char c_nextScreen[] = "LevelSelectRing";

  ~gmScreenPrGHQComm() override = default;
  const char* GetType() const override { return Type; }
  void ExecTransition_MoveIn() override;
  // The sting by the companion robots found against the home world's unlock count.
  void ExecTransition_Active() override;
  void ExecTransition_MoveOut() override;
  // The camera timers, then the screen.
  void Update(float dt) override;
  // Leaves for the level ring once no sting plays; the player cannot cut the message short.
  const char* ProcessInput(feInput input, fePlayer player) override;

  float GetFirstCameraTimer() const { return m_firstCameraTimer; }
  float GetSecondCameraTimer() const { return m_secondCameraTimer; }

 private:
  float m_firstCameraTimer = c_timerOff;
  float m_secondCameraTimer = c_timerOff;
};

using gmScreenPrGHQCommFactoryMethod = feFactoryMethod<gmScreenPrGHQComm, feScreen>;
void AddFactoryMethod_gmScreenPrGHQComm(feFactory<feScreen>& factory);
