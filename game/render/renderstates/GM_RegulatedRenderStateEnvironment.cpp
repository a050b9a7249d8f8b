/*
 * Keeps a stack of depth regulations whose top entry, copied to m_current, decides how set and
 * reset requests reach the device. Under a regulated entry m_deviceValue remembers what was last
 * sent, so that equal requests are dropped; this works only while nothing else changes those
 * options on the device. Push and pop both forget the remembered values and apply the new top
 * entry.
 */
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"

#include "game/render/GM_RenderFatal.h"
#include "game/render/renderstates/GM_RenderStateManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"

gmRegulatedRenderStateEnvironment* gmRegulatedRenderStateEnvironment::s_instance = nullptr;

gmRegulatedRenderStateEnvironment::gmRegulatedRenderStateEnvironment() {
  s_instance = this;
  gmRenderStateRegulations base;
  base.regulated = 0;
  base.settings[gmRegulatedRenderOption_DepthTest] = gmRenderStateRegulations::kOn;
  base.settings[gmRegulatedRenderOption_DepthWrite] = gmRenderStateRegulations::kOn;
  // The base entry is not regulated, so this push sends nothing to the device.
  PushRegulations(base);
}

gmRegulatedRenderStateEnvironment::~gmRegulatedRenderStateEnvironment() {
  // A newer environment may have become the instance, and then it stays.
  if (s_instance == this) s_instance = nullptr;
}

void gmRegulatedRenderStateEnvironment::CheckOption(gmRegulatedRenderOption option) {
  if (option < 0 || option >= gmRegulatedRenderOption_Count) {
    gmRenderFatal("gmRegulatedRenderStateEnvironment: no regulated render option %d", static_cast<int>(option));
  }
}

void gmRegulatedRenderStateEnvironment::PushRegulations(const gmRenderStateRegulations& regulations) {
  // The base entry takes one of the 8 slots, so seven further pushes fit.
  if (m_depth >= kStackSize) {
    gmRenderFatal("gmRegulatedRenderStateEnvironment: regulation stack full at depth %d (a push past %d entries)",
                  m_depth, kStackSize);
  }
  m_stack[m_depth++] = regulations;
  // Unknown is 2, which equals neither 0 nor 1, so the next request for either option is sent.
  m_deviceValue[0] = m_deviceValue[1] = kDeviceValueUnknown;
  m_current = m_stack[m_depth - 1];
  ApplyCurrent();
}

void gmRegulatedRenderStateEnvironment::PopRegulations() {
  // At depth 1 only the base entry is left, and m_current must always have an entry to copy.
  if (m_depth <= 1) {
    gmRenderFatal("gmRegulatedRenderStateEnvironment: pop at depth %d would remove the base regulations", m_depth);
  }
  --m_depth;
  m_deviceValue[0] = m_deviceValue[1] = kDeviceValueUnknown;
  m_current = m_stack[m_depth - 1];
  // Back at an unregulated entry this sends nothing, and the device keeps its last values until
  // the next set or reset.
  ApplyCurrent();
}

void gmRegulatedRenderStateEnvironment::SetDevice(gmRegulatedRenderOption option, bool value) {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderOption(static_cast<gxRenderOption>(m_deviceOption[option]), value);
  }
}

void gmRegulatedRenderStateEnvironment::ApplyCurrent() {
  if (!m_current.IsRegulated()) return;
  // The base state goes first so that it cannot overwrite the settings forced below.
  if (gmRenderStateManager* manager = gmRenderStateManager::GetInstance()) manager->ApplyBaseState();
  for (int i = 0; i < gmRegulatedRenderOption_Count; ++i) {
    const int setting = m_current.settings[i];
    // An option left free stays unknown, so its first set request goes through.
    if (setting == gmRenderStateRegulations::kUnregulated) continue;
    const auto option = static_cast<gmRegulatedRenderOption>(i);
    SetDevice(option, setting != gmRenderStateRegulations::kOff);
    m_deviceValue[i] = setting != gmRenderStateRegulations::kOff ? 1 : 0;
  }
}

// Outside a regulated entry the option named goes straight to the device.
void gmRegulatedRenderStateEnvironment::SetRenderOption(gmRegulatedRenderOption option, bool value) {
  CheckOption(option);
  if (!m_current.IsRegulated()) {
    SetDevice(option, value);
    return;
  }
  const int wanted = value ? 1 : 0;
  if (m_deviceValue[option] == wanted) return;
  SetDevice(option, value);
  m_deviceValue[option] = wanted;
}

void gmRegulatedRenderStateEnvironment::ResetRenderOption(gmRegulatedRenderOption option) {
  CheckOption(option);
  const int setting = m_current.settings[option];
  if (!m_current.IsRegulated()) {
    // Nothing is recorded outside a regulated entry. Any setting but kOff, kUnregulated included,
    // turns the option on.
    SetDevice(option, setting != gmRenderStateRegulations::kOff);
    return;
  }
  // A free option has no forced value to return to, so it keeps what was last set.
  if (setting == gmRenderStateRegulations::kUnregulated) return;
  const int wanted = setting != gmRenderStateRegulations::kOff ? 1 : 0;
  if (m_deviceValue[option] == wanted) return;
  SetDevice(option, wanted != 0);
  m_deviceValue[option] = wanted;
}
