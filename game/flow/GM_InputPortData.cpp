/*
 * Answers questions about game commands from the attached pad. A query turns the command into a
 * part through the port's configuration, asks which kind of control that part is on this type of
 * pad, and reads the part's bit or axis value; with no pad it answers false or 0. The activity
 * check goes another way: it samples the parts themselves and compares them with the samples of
 * the call before.
 */
#include "game/flow/GM_InputPortData.h"

#include "foundation/input/IL_Peripheral.h"
#include "game/flow/GM_InputConfigUtil.h"
#include "game/flow/GM_InputPartInfo.h"
#include "game/flow/GM_InputSymbols.h"

#include <algorithm>
#include <utility>

namespace gmInputPortDataImpl {

// A pressure button reads full from 0.4 of its travel.
constexpr float kPressureAxisScale = 2.5f;

}  // namespace gmInputPortDataImpl

gmInputPortData::gmInputPortData() = default;

gmInputPortData::~gmInputPortData() {
  m_port = nullptr;
  m_peripheral = nullptr;
  m_vibration = nullptr;
}

void gmInputPortData::Setup() {}

int gmInputPortData::GetButtonMappingFromCommand(int command) const {
  if (m_configuration < 0 || m_configuration >= c_gmInputConfigCount) return gmInputPart_None;
  if (command < 0 || command >= c_gmInputConfigCommands) return gmInputPart_None;
  // The table is flat, one run of c_gmInputConfigCommands entries for each configuration: command
  // 5 of configuration 2 is entry 2 * c_gmInputConfigCommands + 5. A new port has configuration
  // -1, so its commands map to no part until one is set.
  return g_inputConfig[c_gmInputConfigCommands * m_configuration + command];
}

bool gmInputPortData::IsDown(int command) const {
  if (m_peripheral == nullptr) return false;
  const int part = GetButtonMappingFromCommand(command);
  const int type = m_peripheral->Type();
  // The part's number is its bit position in the pad's masks: part 3 gives 8.
  const unsigned mask = 1u << part;
  if (gmInputPartInfo::IsBinaryButton(type, part) || gmInputPartInfo::IsPressureButton(type, part))
    return (m_peripheral->ButtonCurrent() & mask) != 0;
  // An axis counts as down only at its full value; 0.9 still reads as up.
  if (gmInputPartInfo::IsAxis(type, part)) return m_peripheral->AxisValue(mask) >= 1.0f;
  return false;
}

bool gmInputPortData::WasPressed(int command) const {
  if (m_peripheral == nullptr) return false;
  const int part = GetButtonMappingFromCommand(command);
  const int type = m_peripheral->Type();
  // Presses exist for buttons only: a command bound to an axis answers false here and in
  // WasReleased, though IsDown can be true for it.
  if (!gmInputPartInfo::IsBinaryButton(type, part) && !gmInputPartInfo::IsPressureButton(type, part)) return false;
  return (m_peripheral->ButtonDown() & (1u << part)) != 0;
}

bool gmInputPortData::WasReleased(int command) const {
  if (m_peripheral == nullptr) return false;
  const int part = GetButtonMappingFromCommand(command);
  const int type = m_peripheral->Type();
  if (!gmInputPartInfo::IsBinaryButton(type, part) && !gmInputPartInfo::IsPressureButton(type, part)) return false;
  return (m_peripheral->ButtonUp() & (1u << part)) != 0;
}

float gmInputPortData::GetAxis(int command) const {
  if (m_peripheral == nullptr) return 0.0f;
  const int part = GetButtonMappingFromCommand(command);
  const int type = m_peripheral->Type();
  const unsigned mask = 1u << part;
  if (gmInputPartInfo::IsAxis(type, part)) return m_peripheral->AxisValue(mask);
  // The value is scaled and then capped: 0.2 gives 0.5, while 0.6 would give 1.5 and returns 1.
  if (gmInputPartInfo::IsPressureButton(type, part))
    return std::min(gmInputPortDataImpl::kPressureAxisScale * m_peripheral->AxisValue(mask), 1.0f);
  if (gmInputPartInfo::IsBinaryButton(type, part)) return (m_peripheral->ButtonCurrent() & mask) ? 1.0f : 0.0f;
  return 0.0f;
}

void gmInputPortData::StartRecording(int, bool) {}

void gmInputPortData::StartPlayback(int, bool) {}

void gmInputPortData::Update() {}

bool gmInputPortData::WasControllerActivityDetected() {
  bool activity = false;
  // The sample pointers stay null until the first call, which sets them and reports activity
  // whatever the pad does.
  const bool first = m_previousSamples == nullptr;
  if (first) {
    m_previousSamples = m_samplesA;
    m_currentSamples = m_samplesB;
    m_previousSamples[0] = 0.0f;
    m_currentSamples[0] = 0.0f;
    activity = true;
  }
  if (m_peripheral != nullptr) {
    const unsigned held = m_peripheral->ButtonCurrent();
    // Part 0 is skipped, so sample 0 stays 0 in both arrays and never counts as a change.
    for (int part = 1; part < c_sampleCount; ++part) {
      const unsigned mask = 1u << part;
      switch (part) {
        // These four are sampled from the held bits as 0 or 1, the other parts by their axis
        // value.
        case gmInputPart_Start:
        case gmInputPart_Select:
        case gmInputPart_L3:
        case gmInputPart_R3:
          m_currentSamples[part] = (held & mask) ? 1.0f : 0.0f;
          break;
        default:
          m_currentSamples[part] = m_peripheral->AxisValue(mask);
      }
    }
  }
  if (!first) {
    // The comparison is exact, with no dead zone: a stick going from 0.50 to 0.51 is activity.
    for (int i = 0; i < c_sampleCount; ++i) activity = activity || m_currentSamples[i] != m_previousSamples[i];
  }
  // Only the pointers change places: the samples just read become the previous ones, and the next
  // call overwrites the older array.
  std::swap(m_previousSamples, m_currentSamples);
  return activity;
}
