/*
 * Combines two button states into a signed step on each read.
 */
#include "foundation/input/IL_Playstation2AxisFromTwoButtons.h"

#include "foundation/input/IL_ButtonInput.h"

Playstation2AxisFromTwoButtons::Playstation2AxisFromTwoButtons(const qorString& name, const ilButtonInput* negative,
                                                               const ilButtonInput* positive)
    : ilAxisInput(name), m_negative(negative), m_positive(positive) {}

Playstation2AxisFromTwoButtons::~Playstation2AxisFromTwoButtons() = default;

// Both buttons held cancel out to 0, the same as neither held.
int Playstation2AxisFromTwoButtons::RawValue() const {
  return (m_negative->IsDown() ? -1 : 0) + (m_positive->IsDown() ? 1 : 0);
}
