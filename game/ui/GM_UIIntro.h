// The intro executor: controller check, legal and logo screens, attract movies and the title, with its own
// scene and UI system.
// Stand-in: no screens yet; it asks for player 0's controller and ends in its first frame with result 1.
#pragma once
#include "game/flow/GM_Executor.h"

class gmUIIntro : public gmExecutor {
 public:
  // Becomes the single instance.
  gmUIIntro();
  ~gmUIIntro() override;
  static gmUIIntro* GetInstance() { return s_instance; }

  // The executor's start-up with the UI data of that type.
  void Startup(int uiDataType);
  void Startup() override;
  bool Update() override;
  void Render() override {}

  // Player 0's controller, as the input manager reported it in the intro's last frame.
  bool IsControllerConnected() const { return m_controllerConnected; }

 protected:
  bool m_controllerConnected = false;

 private:
  static gmUIIntro* s_instance;
};
