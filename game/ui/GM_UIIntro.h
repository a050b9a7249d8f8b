// The intro executor: controller check, legal and logo screens, attract movies and the title, with its own
// scene and UI system.
// Stand-in: no screens yet; it ends in its first frame with result 1.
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

 private:
  static gmUIIntro* s_instance;
};
