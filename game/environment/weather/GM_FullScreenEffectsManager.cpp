#include "game/environment/GM_FullScreenEffectsManager.h"

gmFullScreenEffectsManager& gmFullScreenEffectsManager::GetInstance() {
  static gmFullScreenEffectsManager s_instance;
  return s_instance;
}
