/*
 * Stores debug records in one manager created on demand. Voice and channel records are written by
 * index over older ones, while priority records are appended and accumulate.
 */
#include "sound/library/AU_DebugManager.h"

#include "foundation/support/QOR_FatalError.h"

namespace auDebugManagerImpl {

template <typename Record>
void SetAt(std::vector<Record>& list, int index, const Record& record) {
  // Tested before the cast below, which would turn a negative index into a huge size.
  if (index < 0) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("Sound debug manager: entry %d\n", index));
    qorFatalErrorMinimal();
  }
  // Index 5 on a list of 2 grows it to 6, leaving entries 2 to 4 default.
  if (list.size() <= static_cast<std::size_t>(index)) list.resize(static_cast<std::size_t>(index) + 1);
  list[static_cast<std::size_t>(index)] = record;
}

}  // namespace auDebugManagerImpl

auDebugManager* auDebugManager::s_instance = nullptr;

auDebugManager& auDebugManager::GetInstance() {
  if (!s_instance) s_instance = new auDebugManager();
  return *s_instance;
}

void auDebugManager::DestroyInstance() {
  delete s_instance;
  // Clearing the pointer lets the next GetInstance build a new manager; references obtained
  // earlier are dead.
  s_instance = nullptr;
}

void auDebugManager::SetVoiceInformation(int index, const auDebugVoiceInformation& information) {
  auDebugManagerImpl::SetAt(m_voices, index, information);
}

void auDebugManager::SetChannelInformation(int index, const auDebugChannelInformation& information) {
  auDebugManagerImpl::SetAt(m_channels, index, information);
}

void auDebugManager::AddPriorityManagedInformation(const auDebugPriorityInformation& information) {
  m_managed.push_back(information);
}

void auDebugManager::AddPriorityStealableInformation(const auDebugPriorityInformation& information) {
  m_stealable.push_back(information);
}
