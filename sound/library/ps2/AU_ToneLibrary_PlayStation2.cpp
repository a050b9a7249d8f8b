/*
 * Drives a tone library that lives in the sound driver, using a short-lived transport for each
 * RPC. The constructor obtains the driver's handle, and the later commands name the library by it.
 * Load and unload share one string command; names are listed by asking for a count and then for
 * each index. A load also updates two globals that all libraries share.
 */
#include "sound/library/ps2/AU_ToneLibrary_PlayStation2.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_Profiler.h"
#include "sound/library/ps2/AU_SIFTransport_PS2.h"

namespace auToneLibraryPS2Impl {

// The first two numbers go out with the string command, the last two with the query command.
constexpr int kOperationLoad = 0;
constexpr int kOperationUnload = 1;
constexpr int kQueryCount = 2;
constexpr int kQueryName = 3;
// A library loaded in the background counts as available only this long after the last request.
constexpr float kAvailabilityDelay = 1.0f;

// The operands go out in a fixed order (handle, operation, flag, text), which is part of the
// protocol with the driver.
void SendStringCommand(int handle, int operation, const qorString& text, bool wait) {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_ToneLibrary_StringCommand);
  transport << handle << operation << false << text;
  transport.ExecuteCommand();
  if (wait) transport.WaitUntilCommandIsComplete();
}

}  // namespace auToneLibraryPS2Impl

int g_auPendingToneLibraryLoadRequests = 0;
float g_auTimeOfLastToneLibraryRequest = 0.0f;

auToneLibrary_PlayStation2::auToneLibrary_PlayStation2(auAudioDeviceBase& device, unsigned int attributes)
    : auToneLibrary(device, attributes), m_handle(-1), m_asynchronousLoad(false) {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_ToneLibrary_Create);
  // The reply's type is announced before the command runs; the reply is read only afterwards.
  transport.Require<int>();
  transport.ExecuteCommand();
  transport >> m_handle;
  if (m_handle == -1) {
    qorPlatformOutputDebugString("Sound driver: ToneLibrary_Create answered -1\n");
    qorFatalErrorMinimal();
  }
}

auToneLibrary_PlayStation2::~auToneLibrary_PlayStation2() {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_ToneLibrary_Destroy);
  transport << m_handle;
  transport.ExecuteCommand();
}

void auToneLibrary_PlayStation2::DoLoad(const qorString& fileName) {
  m_asynchronousLoad = false;
  auToneLibraryPS2Impl::SendStringCommand(m_handle, auToneLibraryPS2Impl::kOperationLoad, fileName, true);
  // Counted and stamped after the wait, so the time runs from the end of the load command, not
  // from its start.
  g_auPendingToneLibraryLoadRequests += 1;
  g_auTimeOfLastToneLibraryRequest = qorProfiler::GetCurrentTime();
}

void auToneLibrary_PlayStation2::DoUnload() {
  // The string command has a text field for both operations, so a default string fills it. Nothing
  // waits here, and the load counters stay untouched.
  auToneLibraryPS2Impl::SendStringCommand(m_handle, auToneLibraryPS2Impl::kOperationUnload, qorString(), false);
}

bool auToneLibrary_PlayStation2::DoIsAvailable() const {
  if (!m_asynchronousLoad) return true;
  if (qorProfiler::GetCurrentTime() - g_auTimeOfLastToneLibraryRequest <= auToneLibraryPS2Impl::kAvailabilityDelay)
    return false;
  return g_auPendingToneLibraryLoadRequests == 0;
}

auToneLibrary::NameList auToneLibrary_PlayStation2::DoGetToneNames() const {
  NameList names;
  EnumerateContents(m_handle, ContentsCategory_Tones, std::back_inserter(names));
  return names;
}

auToneLibrary::NameList auToneLibrary_PlayStation2::DoGetSequenceNames() const {
  NameList names;
  EnumerateContents(m_handle, ContentsCategory_Sequences, std::back_inserter(names));
  return names;
}

void auToneLibrary_PlayStation2::EnumerateContents(int handle, int category, std::back_insert_iterator<NameList> out) {
  if (category != ContentsCategory_Tones && category != ContentsCategory_Sequences) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("Sound tone library %d: contents category %d\n", handle, category));
    qorFatalErrorMinimal();
  }
  int count = 0;
  {
    auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
    transport.BeginCommand(auSIFCommand_ToneLibrary_Query);
    // The count query has the same layout as the name query, so a 0 fills the index slot.
    transport << handle << auToneLibraryPS2Impl::kQueryCount << category << 0;
    transport.Require<int>();
    transport.ExecuteCommand();
    transport >> count;
  }
  // Each name is a command of its own: 12 names take 13 commands with the count. A count of 0 or
  // less appends nothing.
  for (int i = 0; i < count; ++i) {
    auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
    transport.BeginCommand(auSIFCommand_ToneLibrary_Query);
    transport << handle << auToneLibraryPS2Impl::kQueryName << category << i;
    transport.Require<qorString>();
    transport.ExecuteCommand();
    qorString name;
    transport >> name;
    *out++ = name;
  }
}
