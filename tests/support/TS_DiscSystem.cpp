#include "tests/support/TS_DiscSystem.h"

#include "files/PK_CDVDReader.h"
#include "files/PK_Directory.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/iop/OS_SifCommand_Testing.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "platform/cdvd/CD_Image.h"
#include "platform/cdvd/CD_Image_Testing.h"
#include "platform/host/HOST_Options.h"
#include "platform/iop/IOP_Loader.h"
#include "tests/support/TS_ProcessState.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr char kTsDiscFolderPrefix[] = "robots-disc-";

// Folders of processes that are gone: test children and death tests end without cleaning up.
void tsDiscSystem_SweepStaleFolders(const std::filesystem::path& parent) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(parent, ignored)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(kTsDiscFolderPrefix, 0) != 0) continue;
    long pid = std::strtol(name.c_str() + sizeof kTsDiscFolderPrefix - 1, nullptr, 10);
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      std::filesystem::remove_all(entry.path(), ignored);
  }
}

// The data root of this process, "robots-disc-<pid>" in the temp folder; removed when the process ends
// normally, otherwise by a later process's sweep.
class tsDiscFolder {
 public:
  const std::string& Get() {
    if (m_owner != getpid()) {
      std::filesystem::path parent = std::filesystem::temp_directory_path();
      tsDiscSystem_SweepStaleFolders(parent);
      m_owner = getpid();
      m_folder = (parent / (kTsDiscFolderPrefix + std::to_string(m_owner))).string();
      std::filesystem::create_directories(m_folder);
    }
    return m_folder;
  }
  ~tsDiscFolder() {
    std::error_code ignored;
    if (m_owner == getpid()) std::filesystem::remove_all(m_folder, ignored);
  }

 private:
  std::string m_folder;
  pid_t m_owner = 0;
};

tsDiscFolder g_tsDiscFolder;

}  // namespace

std::string tsModuleImage(const std::string& name, std::size_t size) {
  std::string text = std::string(platform::iop::kModuleImageTag) + name + "\n";
  while (text.size() < size) text += static_cast<char>('a' + text.size() % 26);
  return text;
}

void tsStartEngineHeap() {
  static bool started = false;
  if (started) return;
  started = true;
  qorMemoryManager_Startup();
}

void* tsAllocateLow(std::size_t size) {
  tsStartEngineHeap();
  return qorMallocRelease(static_cast<unsigned>(size));
}

tsDiscSystem::tsDiscSystem() {
  tsResetProcessState();
  // The platform reset forgets the EE's SIF command table: the engine installs it again when next asked.
  osSifCommand_ResetForTesting();
  tsStartEngineHeap();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  platform::host::SetDataRoot(Folder().c_str());
  Write("IOP/TwoPakkel.irx", tsModuleImage("TwoPakkel.irx"));
  Write("IOP/sio2man.irx", tsModuleImage("sio2man.irx"));
  Write("IOP/IOPRP280.IMG", "replacement IOP image placeholder\n");
  // The development host's module folder: the module manager's last search path, where the modules come
  // from when the test's disc image does not hold them.
  Write("usr/local/sce/iop/modules/TwoPakkel.irx", tsModuleImage("TwoPakkel.irx"));
  Write("usr/local/sce/iop/modules/sio2man.irx", tsModuleImage("sio2man.irx"));
}

tsDiscSystem::~tsDiscSystem() {
  platform::cdvd::EjectImage();
  pkDirectory::Instance().Reset();
  platform::host::SetDataRoot(nullptr);
}

void tsDiscSystem::Write(const std::string& name, const std::string& content) const {
  std::filesystem::path path = std::filesystem::path(Folder()) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

const std::string& tsDiscSystem::Folder() const {
  return g_tsDiscFolder.Get();
}

void tsDiscSystem::Insert(std::vector<std::uint8_t> image) {
  m_image = std::move(image);
  platform::cdvd::InsertImageFromMemory(m_image.data(), m_image.size());
}

void tsDiscSystem::StartReader(bool finalMedia) {
  g_qorUseFinalMedia = finalMedia;
  sceSifRebootIop("host0:./IOP/IOPRP280.IMG");
  osIRXManager_PS2_Startup();
  pkCDReader_StartUp();
}
