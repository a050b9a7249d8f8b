/*
 * Scrolls by a fixed step per call, ignoring the elapsed time.
 */
#include "game/ui/room/GM_UIGlobeTextureScrollController.h"

#include <cmath>

namespace gmUIGlobeTextureScrollControllerImpl {

constexpr float kStepV = -0.017f;

}  // namespace gmUIGlobeTextureScrollControllerImpl

void gmUIGlobeTextureScrollController::Update(float) {
  using namespace gmUIGlobeTextureScrollControllerImpl;
  // fmod keeps the sign: -1.003 becomes -0.003.
  m_OffsetV = std::fmod(m_OffsetV + kStepV, 1.0f);
}
