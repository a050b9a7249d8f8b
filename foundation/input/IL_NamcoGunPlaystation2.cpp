/*
 * Assembles the gun in its constructor: digital buttons from the shared helpers, and two position
 * axes that read straight from the pad report.
 */
#include "foundation/input/IL_NamcoGunPlaystation2.h"

#include "foundation/input/IL_GunPositionXAxis.h"
#include "foundation/input/IL_GunPositionYAxis.h"

namespace {

constexpr int kGunButtons2 = 3;
constexpr int kGunX = 4;  // high byte, then low byte
constexpr int kGunY = 6;
// The screen the gun reports positions on.
constexpr float kGunWidth = 320.0f;
// Equal to GunPositionYAxis::RawMaxValue, which keeps the scale at 1.
constexpr float kGunHeight = 200.0f;

}  // namespace

ilNamcoGunPlaystation2::ilNamcoGunPlaystation2(ilPeripheralType type, const qorString& name, std::uint8_t* report,
                                               int port, int slot)
    : ilPeripheralPlaystation2(type, name, report, port, slot) {
  AddDirectionPadButtons();
  AddPlaystation2Button(kGunButtons2, 0x20, "Trigger");
  AddPlaystation2Button(kGunButtons2, 0x40, "B Button");
  // Mapping raw 0 to 320 onto 0 to 320 gives scale 1 and offset 0, so the value is the reported
  // coordinate itself. AddAxis takes ownership, and ~ilPeripheral deletes the axis.
  auto* x = new GunPositionXAxis(qorString("X Position"), m_report + kGunX);
  x->SetRange(0.0f, kGunWidth);
  AddAxis(x);
  auto* y = new GunPositionYAxis(qorString("Y Position"), m_report + kGunY);
  y->SetRange(0.0f, kGunHeight);
  AddAxis(y);
}

ilNamcoGunPlaystation2::~ilNamcoGunPlaystation2() = default;
