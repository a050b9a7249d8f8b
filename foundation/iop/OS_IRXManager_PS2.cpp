/*
 * Loads IOP modules from files and remembers which ones stay resident. A load finds the file along
 * the search path, reads it into an aligned main-memory buffer, copies it by DMA to a staging
 * block in IOP memory and starts it from there. All state hangs off one heap object that exists
 * between the first start-up and the matching last shut-down; loading a module or changing the
 * search path outside that span is fatal.
 */
#include "foundation/iop/OS_IRXManager_PS2.h"

#include "files/PK_File.h"
#include "foundation/iop/OS_IOPMemoryServices_PS2.h"
#include "foundation/iop/OS_IRXManager_PS2_Testing.h"
#include "foundation/iop/OS_SIFDMAController_PS2.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "platform/iop/IOP_Loader.h"

#include <cstring>
#include <list>
#include <map>

namespace {

// Search directories pushed at start-up, in this order, so the search runs "/iop/", "/", then the host's.
const char* const kIRXStartupSearchPaths[] = {
    "host0:/usr/local/sce/iop/modules/",
    "/",
    "/iop/",
};

struct IRXAutomaticSettingsEntry {
  const char* module;
  int lowReservation;
  int highReservation;
};

const IRXAutomaticSettingsEntry kIRXAutomaticSettings[] = {
    {"sio2man.irx", 4352, 8192},
    {"usbd.irx", 0, 32768},
    {"usbkeybd.irx", 0, 4096},
    {"padman.irx", 0, 8192},
};

// A module without automatic settings.
constexpr int kIRXDefaultLowReservation = 0;
constexpr int kIRXDefaultHighReservation = 8192;

// Module images are read into main memory aligned to this, padded to a multiple of 16 bytes, and placed in
// IOP memory aligned to 64.
constexpr int kIRXBufferAlignment = 32;
constexpr int kIRXImagePadding = 16;
constexpr int kIRXIopAlignment = 64;

}  // namespace

// Kept behind a pointer so that a full shut-down drops every path, setting and module record at
// once.
struct osIRXManager_PS2::StaticData {
  std::map<qorString, int> loadedModules;  // lower-cased file name to module id
  std::list<qorString> searchPaths;        // most recently pushed first
  std::map<qorString, AutomaticSettings> automaticSettings;
};

osIRXManager_PS2::StaticData* osIRXManager_PS2::s_data = nullptr;
int osIRXManager_PS2::s_startups = 0;

void osIRXManager_PS2::Startup() {
  if (s_startups++ > 0) return;
  s_data = new StaticData();
  for (const char* path : kIRXStartupSearchPaths) PushSearchPath(path);
  for (const IRXAutomaticSettingsEntry& entry : kIRXAutomaticSettings)
    s_data->automaticSettings[entry.module] = AutomaticSettings{entry.lowReservation, entry.highReservation};
}

void osIRXManager_PS2::Shutdown() {
  // A shut-down without a start-up is ignored, so the count cannot go below zero.
  if (s_startups == 0 || --s_startups > 0) return;
  delete s_data;
  s_data = nullptr;
}

void osIRXManager_PS2::PushSearchPath(const qorString& directory) {
  if (s_data == nullptr) qorFatalErrorMinimal();
  qorString stored = directory;
  // The separator lets OpenFile join by plain concatenation: "modules" is stored as "modules/",
  // and an empty directory as "/".
  if (stored.empty() || (stored.back() != '/' && stored.back() != '\\')) stored += '/';
  s_data->searchPaths.push_front(stored);
}

void osIRXManager_PS2::PopSearchPath() {
  if (s_data == nullptr || s_data->searchPaths.empty()) qorFatalErrorMinimal();
  s_data->searchPaths.pop_front();
}

bool osIRXManager_PS2::OpenFile(const qorString& name, pkFile& file) {
  bool plain =
      name.find(':') == qorString::npos && !name.empty() && name[0] != '/' && name[0] != '\\' && name[0] != '.';
  // Before start-up there are no search directories, so even a plain name is opened as it stands.
  if (!plain || s_data == nullptr) return file.Open(name.c_str(), "rb");
  for (const qorString& directory : s_data->searchPaths) {
    if (file.Open((directory + name).c_str(), "rb")) return true;
  }
  return false;
}

void osIRXManager_PS2::LoadModule(const qorString& name, const qorString& arguments, int lowReservation,
                                  int highReservation) {
  if (s_data == nullptr) qorFatalErrorMinimal();
  // Lower case makes "PADMAN.IRX" and "padman.irx" one module; the file itself is opened under the
  // name as given.
  qorString key = qorStringToLowercase(name);
  // For a module that is already resident, the new arguments and reservations have no effect.
  if (s_data->loadedModules.count(key) != 0) return;

  pkFile file;
  if (!OpenFile(name, file)) qorFatalErrorMinimal();
  long size = file.Size();
  // The upper limit is itself a multiple of 16, so the rounding below still fits an int.
  if (size <= 0 || size > 0x7FFFFFF0L) qorFatalErrorMinimal();
  // Rounds up to whole 16-byte units, the unit of SIF DMA: 1000 bytes become 1008.
  int padded = static_cast<int>((size + kIRXImagePadding - 1) & ~static_cast<long>(kIRXImagePadding - 1));

  // The main-memory copy of the image.
  void* raw = qorMallocRelease(static_cast<unsigned>(padded + kIRXBufferAlignment));
  if (raw == nullptr) qorFatalErrorMinimal();
  // The 32 spare bytes leave room to move the start up to a 32-byte boundary. The unrounded
  // pointer is kept in raw, since that is the one to free.
  auto* buffer = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(raw) + kIRXBufferAlignment - 1) &
                                                 ~std::uintptr_t{kIRXBufferAlignment - 1});
  if (file.Read(buffer, 1, static_cast<int>(size)) != size) qorFatalErrorMinimal();
  // Clears the padding, so that the IOP receives zeros after the image rather than leftover heap
  // contents.
  std::memset(buffer + size, 0, static_cast<std::size_t>(padded - size));

  // Only a pair of zeros asks for automatic values; 4096 and 0 would be used as given. For
  // "padman.irx" the pair becomes 0 and 8192, and a module without an entry gets the defaults.
  if (lowReservation == 0 && highReservation == 0) {
    auto settings = s_data->automaticSettings.find(name);
    lowReservation =
        settings != s_data->automaticSettings.end() ? settings->second.lowReservation : kIRXDefaultLowReservation;
    highReservation =
        settings != s_data->automaticSettings.end() ? settings->second.highReservation : kIRXDefaultHighReservation;
  }

  using Memory = osIOPMemoryServices_PS2;
  Memory::MemoryAlignedBlock lowBlock;
  Memory::MemoryAlignedBlock highBlock;
  Memory::MemoryAlignedBlock staging;
  // Both reservations are taken before the staging block, so that it cannot settle in the space
  // meant for the module. Taken from the high end after highBlock, staging leaves that space
  // clear.
  if (lowReservation != 0) lowBlock.Allocate(lowReservation, Memory::MemoryLocationStrategy_Low, kIRXIopAlignment);
  if (highReservation != 0) highBlock.Allocate(highReservation, Memory::MemoryLocationStrategy_High, kIRXIopAlignment);
  std::uint32_t stagingAddress = staging.Allocate(padded, Memory::MemoryLocationStrategy_High, kIRXIopAlignment);
  // The reserved space is free again when the module starts, above and below its image.
  if (!lowBlock.IsEmpty()) lowBlock.Deallocate();
  // A reservation of 0 leaves its block empty, and Deallocate is fatal on an empty block.
  if (!highBlock.IsEmpty()) highBlock.Deallocate();

  {
    osSIFDMAController_PS2::EEToIOPTransfer transfer;
    // One descriptor carries at most 0xFFFF0 bytes, so larger images go in pieces: 600000 bytes
    // are sent as 524288 and then 75712.
    for (int offset = 0; offset < padded; offset += kTransferChunkSize) {
      int chunk = padded - offset < kTransferChunkSize ? padded - offset : kTransferChunkSize;
      transfer.SetTransfer(buffer + offset, stagingAddress + static_cast<std::uint32_t>(offset), chunk);
      // Waiting for each piece allows the one descriptor to be reused, and the whole image has
      // arrived before the module is started.
      transfer.SynchronousTransfer();
    }
  }

  int moduleResult = 0;
  // The length counts the terminating zero, so "a=1" passes 4; no arguments pass 0 and a null
  // pointer.
  int argumentLength = arguments.empty() ? 0 : static_cast<int>(arguments.size()) + 1;
  int id = sceSifLoadStartModuleBuffer(stagingAddress, argumentLength, arguments.empty() ? nullptr : arguments.c_str(),
                                       &moduleResult);
  if (id < 0) qorFatalErrorMinimal();
  // A module that ran and did not stay resident is not recorded, so a later call loads and runs it
  // again.
  if (moduleResult == kIopModuleResident || moduleResult == kIopModuleRemovableResident)
    s_data->loadedModules[key] = id;

  // The loader has taken the module out of the staging block by now, so both copies of the image
  // can go.
  staging.Deallocate();
  qorFreeRelease(raw);
  file.Close();
}

bool osIRXManager_PS2Testing::IsStarted() {
  return osIRXManager_PS2::s_data != nullptr;
}

bool osIRXManager_PS2Testing::IsModuleLoaded(const qorString& name) {
  return osIRXManager_PS2::s_data != nullptr &&
         osIRXManager_PS2::s_data->loadedModules.count(qorStringToLowercase(name)) != 0;
}

int osIRXManager_PS2Testing::GetSearchPathCount() {
  return osIRXManager_PS2::s_data ? static_cast<int>(osIRXManager_PS2::s_data->searchPaths.size()) : 0;
}

qorString osIRXManager_PS2Testing::GetSearchPath(int index) {
  if (osIRXManager_PS2::s_data == nullptr || index < 0) return qorString();
  // Index 0 is the most recently pushed directory, the first one searched; an index past the end
  // gives an empty string.
  for (const qorString& path : osIRXManager_PS2::s_data->searchPaths)
    if (index-- == 0) return path;
  return qorString();
}

void osIRXManager_PS2_Startup() {
  osIRXManager_PS2::Startup();
}

void osIRXManager_PS2_Shutdown() {
  osIRXManager_PS2::Shutdown();
}
