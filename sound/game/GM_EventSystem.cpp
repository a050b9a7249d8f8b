#include "sound/game/GM_EventSystem.h"

#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventCallback.h"

#include <array>
#include <map>
#include <memory>

namespace gmEventSystemImpl {

struct Store {
  std::array<std::unique_ptr<gmEvent>, gmEventSystem::kEventSlots> slots;
  std::map<qorString, gmEvent*> byName;
};

std::unique_ptr<Store> s_store;

}  // namespace gmEventSystemImpl

void gmEventSystem::Startup() {
  if (!gmEventSystemImpl::s_store) gmEventSystemImpl::s_store = std::make_unique<gmEventSystemImpl::Store>();
}

void gmEventSystem::Shutdown() {
  gmEventSystemImpl::s_store.reset();
}

bool gmEventSystem::IsStarted() {
  return gmEventSystemImpl::s_store != nullptr;
}

gmEvent* gmEventSystem::RegisterEvent(const qorString& name) {
  gmEventSystemImpl::Store* store = gmEventSystemImpl::s_store.get();
  if (!store) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmEventSystem: event \"%s\" registered before start-up\n", name.c_str()));
    qorFatalErrorMinimal();
  }
  auto found = store->byName.find(name);
  if (found != store->byName.end()) return found->second;
  for (std::unique_ptr<gmEvent>& slot : store->slots) {
    if (slot) continue;
    slot = std::make_unique<gmEvent>(name);
    store->byName[name] = slot.get();
    return slot.get();
  }
  return nullptr;
}

void gmEventSystem::WaitEvent(gmEvent* event, gmEventCallbackBase* callback) {
  if (event && callback) event->AddWaiting(callback);
}

void gmEventSystem::UnwaitEvent(gmEvent* event, gmEventCallbackBase* callback) {
  if (event && callback) event->RemoveWaiting(callback);
}

void gmEventCallback_FatalError_AlreadyInitialised() {
  qorPlatformOutputDebugString("gmEventCallback: initialised twice\n");
  qorFatalErrorMinimal();
}
