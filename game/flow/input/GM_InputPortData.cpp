/*
 * Answers command queries for one port from the live pad or, in playback mode, from a recorded or
 * random state in m_current and m_previous. GetButtonMappingFromCommand turns the command into a
 * part; live queries use that part as a bit in the pad's masks, playback queries go through
 * RecordPartBit or RecordAxis. Setup must have run before playback buttons can be read.
 * StartPlayback picks the source, and each Update call moves it one step.
 */
#include "game/flow/input/GM_InputPortData.h"

#include "files/PK_BinaryFileInputStream.h"
#include "foundation/input/IL_Peripheral.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/flow/input/GM_InputPartInfo.h"
#include "game/flow/input/GM_InputRandom.h"
#include "game/flow/input/GM_InputSymbols.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/UT_DirectoryContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace gmInputPortDataImpl {

// A pressure button reads full from 0.4 of its travel.
constexpr float kPressureAxisScale = 2.5f;

// The part -> button-word bit table of the recorded input (0 for parts not recorded).
std::uint32_t s_recordPartBit[gmInputRecordFormat::c_partCount] = {};

// Reads one little-endian 32-bit word; false when the stream ran out in it.
bool ReadWord(pkBinaryFileInputStream& stream, std::uint32_t& word) {
  unsigned char bytes[4] = {0, 0, 0, 0};
  stream.SerialiseData(bytes, 4);
  if (!stream.Good()) return false;
  // Built byte by byte, so the result does not depend on the machine's byte order: 01 02 00 00
  // gives 0x0201.
  word = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  return true;
}

// A recorded axis as the sticks can give it: within -1 to 1, and 0 for a value that is no number.
float SaneAxis(float value) {
  // The test has to come before std::clamp, which would let a NaN through. Infinity also becomes
  // 0, while 3.5 becomes 1.
  if (!std::isfinite(value)) return 0.0f;
  return std::clamp(value, -1.0f, 1.0f);
}

}  // namespace gmInputPortDataImpl

gmInputPortData::gmInputPortData() = default;

// The port and the vibration slots are not freed here, as gmInputManager::Shutdown deletes them;
// the stream is the one thing this object owns.
gmInputPortData::~gmInputPortData() {
  m_port = nullptr;
  m_peripheral = nullptr;
  m_vibration = nullptr;
  CloseStream();
}

// The first listed part gets bit 1 (value 2), so bit 0 belongs to no part. Running it again writes
// the same values.
void gmInputPortData::Setup() {
  using namespace gmInputRecordFormat;
  for (int k = 0; k < c_buttonCount; ++k) gmInputPortDataImpl::s_recordPartBit[c_recordPartArray[k]] = 1u << (k + 1);
}

// A result of 0 makes every mask test fail, so in playback an unrecorded part is neither down,
// pressed nor released.
std::uint32_t gmInputPortData::RecordPartBit(int part) {
  if (part < 0 || part >= gmInputRecordFormat::c_partCount) return 0u;
  return gmInputPortDataImpl::s_recordPartBit[part];
}

int gmInputPortData::GetButtonMappingFromCommand(int command) const {
  if (m_configuration < 0 || m_configuration >= c_gmInputConfigCount) return gmInputPart_None;
  if (command < 0 || command >= c_gmInputConfigCommands) return gmInputPart_None;
  // Command 14 in configuration C reads entry 90 x 2 + 14 = 194.
  return g_inputConfig[c_gmInputConfigCommands * m_configuration + command];
}

bool gmInputPortData::PlaybackIsDown(int command) const {
  return (m_current.buttons & RecordPartBit(GetButtonMappingFromCommand(command))) != 0;
}

bool gmInputPortData::IsDown(int command) const {
  if (m_mode & Mode_Playback) return PlaybackIsDown(command);
  if (m_peripheral == nullptr) return false;
  const int part = GetButtonMappingFromCommand(command);
  const int type = m_peripheral->Type();
  const unsigned mask = 1u << part;
  if (gmInputPartInfo::IsBinaryButton(type, part) || gmInputPartInfo::IsPressureButton(type, part))
    return (m_peripheral->ButtonCurrent() & mask) != 0;
  // An axis counts as down only at full positive deflection: 0.99 does not, nor does -1.
  if (gmInputPartInfo::IsAxis(type, part)) return m_peripheral->AxisValue(mask) >= 1.0f;
  return false;
}

bool gmInputPortData::WasPressed(int command) const {
  if (m_mode & Mode_Playback) {
    const std::uint32_t bit = RecordPartBit(GetButtonMappingFromCommand(command));
    return (m_current.buttons & bit) != 0 && (m_previous.buttons & bit) == 0;
  }
  if (m_peripheral == nullptr) return false;
  const int part = GetButtonMappingFromCommand(command);
  const int type = m_peripheral->Type();
  // Live axes give no edges: a command bound to a stick can be down but is not reported as
  // pressed.
  if (!gmInputPartInfo::IsBinaryButton(type, part) && !gmInputPartInfo::IsPressureButton(type, part)) return false;
  return (m_peripheral->ButtonDown() & (1u << part)) != 0;
}

bool gmInputPortData::WasReleased(int command) const {
  if (m_mode & Mode_Playback) {
    const std::uint32_t bit = RecordPartBit(GetButtonMappingFromCommand(command));
    return (m_current.buttons & bit) == 0 && (m_previous.buttons & bit) != 0;
  }
  if (m_peripheral == nullptr) return false;
  const int part = GetButtonMappingFromCommand(command);
  const int type = m_peripheral->Type();
  if (!gmInputPartInfo::IsBinaryButton(type, part) && !gmInputPartInfo::IsPressureButton(type, part)) return false;
  return (m_peripheral->ButtonUp() & (1u << part)) != 0;
}

float gmInputPortData::GetAxis(int command) const {
  if (m_mode & Mode_Playback) {
    const int axis = gmInputRecordFormat::RecordAxis(GetButtonMappingFromCommand(command));
    return axis >= 0 ? m_current.axes[axis] : 0.0f;
  }
  if (m_peripheral == nullptr) return 0.0f;
  const int part = GetButtonMappingFromCommand(command);
  const int type = m_peripheral->Type();
  const unsigned mask = 1u << part;
  if (gmInputPartInfo::IsAxis(type, part)) return m_peripheral->AxisValue(mask);
  // A pressure of 0.2 reads 0.5, and 0.7 would read 1.75 but is held at 1.
  if (gmInputPartInfo::IsPressureButton(type, part))
    return std::min(gmInputPortDataImpl::kPressureAxisScale * m_peripheral->AxisValue(mask), 1.0f);
  if (gmInputPartInfo::IsBinaryButton(type, part)) return (m_peripheral->ButtonCurrent() & mask) ? 1.0f : 0.0f;
  return 0.0f;
}

void gmInputPortData::StartRecording(int, bool) {}

void gmInputPortData::CloseStream() {
  m_stream.reset();
  m_pendingValid = false;
}

// Random input applies to slot 0 alone; another slot plays its file even with random set. A file
// that does not open is not reported here: the next Update finds the stream bad and returns to
// live input.
void gmInputPortData::StartPlayback(int slot, bool random) {
  m_frameCounter = 0;
  m_mode = Mode_Playback;
  if (random && slot == 0) {
    m_mode |= Mode_Random;
    return;
  }
  CloseStream();
  const qorString name(qorInternal::FormatDebugString(gmInputRecordFormat::c_fileNameFormat, slot));
  const qorString directory = gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName();
  // Stays in scope to the end of the function, so the stream is constructed while this context is
  // in place.
  utDirectoryContext episode(utDirectoryContext::Context_Episode, directory);
  m_stream = std::make_unique<pkBinaryFileInputStream>(name);
}

// A record is a header word with flags and frame number, then a word for the buttons and for each
// axis flagged: buttons and two axes make four words, 16 bytes. It is built in a copy and stored
// only when complete, so a cut-off record changes no pending value.
bool gmInputPortData::ReadRecord() {
  using namespace gmInputRecordFormat;
  m_pendingValid = false;
  if (m_stream == nullptr) return false;
  std::uint32_t header = 0;
  if (!gmInputPortDataImpl::ReadWord(*m_stream, header)) return false;
  Record pending = m_pending;
  if (header & c_buttonsPresent) {
    if (!gmInputPortDataImpl::ReadWord(*m_stream, pending.buttons)) return false;
  }
  for (int i = 0; i < c_axisCount; ++i) {
    if (!(header & c_axisFlagArray[i])) continue;
    std::uint32_t bits = 0;
    if (!gmInputPortDataImpl::ReadWord(*m_stream, bits)) return false;
    float value = 0.0f;
    // Copies the bit pattern into the float; a pointer cast would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    pending.axes[i] = gmInputPortDataImpl::SaneAxis(value);
  }
  pending.frame = header & c_frameMask;
  m_pending = pending;
  m_pendingHeader = header;
  m_pendingValid = true;
  return true;
}

// Buttons and axes the header does not flag keep their current values, so a record needs to hold
// only what changed.
void gmInputPortData::ApplyPending() {
  using namespace gmInputRecordFormat;
  m_current.frame = m_pending.frame;
  if (m_pendingHeader & c_buttonsPresent) m_current.buttons = m_pending.buttons;
  for (int i = 0; i < c_axisCount; ++i) {
    if (m_pendingHeader & c_axisFlagArray[i]) m_current.axes[i] = m_pending.axes[i];
  }
}

void gmInputPortData::Update() {
  if (!(m_mode & Mode_Playback)) return;
  if (m_mode & Mode_Random) {
    UpdateRandom();
    return;
  }
  // When the records run out, the failed read leaves the stream bad, and the following update
  // hands control back to the live pad.
  if (m_stream == nullptr || !m_stream->Good()) {
    m_mode = Mode_Live;
    CloseStream();
    return;
  }
  // Copied before a record is applied, so a press or release shows as an edge for one update.
  m_previous = m_current;
  // With records at frames 0 and 3, counter 0 reads and applies the first and reads the second;
  // counters 1 and 2 change nothing, and 3 applies the second.
  if (m_frameCounter == 0) ReadRecord();
  // A record whose frame has already gone by takes effect now rather than stalling the playback for good.
  if (m_pendingValid && static_cast<std::uint32_t>(m_frameCounter) >= m_pending.frame) {
    ApplyPending();
    ReadRecord();
  }
  ++m_frameCounter;
}

void gmInputPortData::UpdateRandom() {
  using namespace gmInputRecordFormat;
  ++m_randomCallCounter;
  m_previous = m_current;
  m_current.frame = 0;
  for (int i = 0; i < c_axisCount; ++i) {
    if (gmInputRandom::Below(10)) {
      m_current.axes[i] = -1.0f + 2.0f * static_cast<float>(gmInputRandom::Draw()) / 65535.0f;
    } else if (gmInputRandom::Below(10)) {
      m_current.axes[i] = 0.0f;
    }
  }
  // Past this test the buttons are all cleared, toggled in several places, or changed in one bit;
  // otherwise they stay held as they were.
  if (!gmInputRandom::Below(10)) return;
  if (gmInputRandom::Below(10)) {
    m_current.buttons = 0;
    return;
  }
  if (!gmInputRandom::Below(20)) {
    for (int bit = 0; bit < c_partCount; ++bit) {
      if (gmInputRandom::Below(10)) m_current.buttons ^= 1u << bit;
    }
    return;
  }
  // Scales a 16-bit draw to a bit from 0 to c_partCount - 1: a draw of 32768 lands in the middle.
  const unsigned bit = (gmInputRandom::Draw() * static_cast<unsigned>(c_partCount)) >> 16;
  if (gmInputRandom::Below(50))
    m_current.buttons |= 1u << bit;
  else
    m_current.buttons ^= 1u << bit;
}

// Keeps two sample buffers and swaps them after each call. The first call has nothing to compare
// with and reports activity.
bool gmInputPortData::WasControllerActivityDetected() {
  bool activity = false;
  const bool first = m_previousSamples == nullptr;
  if (first) {
    m_previousSamples = m_samplesA;
    m_currentSamples = m_samplesB;
    m_previousSamples[0] = 0.0f;
    m_currentSamples[0] = 0.0f;
    activity = true;
  }
  if (m_peripheral != nullptr) {
    // Reads the pad itself whatever the mode, so played-back input does not count as activity.
    const unsigned held = m_peripheral->ButtonCurrent();
    for (int part = 1; part < c_sampleCount; ++part) {
      const unsigned mask = 1u << part;
      switch (part) {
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
    // Any difference counts, with no dead zone, but a stick held steady at 0.5 is no activity.
    for (int i = 0; i < c_sampleCount; ++i) activity = activity || m_currentSamples[i] != m_previousSamples[i];
  }
  std::swap(m_previousSamples, m_currentSamples);
  return activity;
}
