/*
 * Keeps a fixed table of start-up and shutdown pairs with a cursor that separates entries already
 * started from those waiting. Running the initialisers moves the cursor up to the count, and
 * running the destructors moves it back to zero. Entries are never removed, so another start-up
 * runs them all again.
 */
#include "foundation/support/QOR_StaticInitialiser.h"

#include "foundation/support/QOR_FatalError.h"

namespace qorStaticInitialiserImpl {

struct Entry {
  qorStaticInitialiser::Function startup;
  qorStaticInitialiser::Function shutdown;
};

struct Registry {
  Entry entries[qorStaticInitialiser::kCapacity];
  int count;
  // Entries below this index have been started; it stays between 0 and count.
  int started;
  bool running;  // between RunInitialisers and RunDestructors
};

// Zero-initialised before any constructor runs, whatever the order of the program's static objects.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace qorStaticInitialiserImpl

qorStaticInitialiser::qorStaticInitialiser(Function startup, Function shutdown) {
  qorStaticInitialiserImpl::Registry& registry = qorStaticInitialiserImpl::TheRegistry();
  if (registry.count == kCapacity) qorFatalErrorMinimal();
  registry.entries[registry.count++] = {startup, shutdown};
  if (registry.running) RunInitialisers();
}

void qorStaticInitialiser::RunInitialisers() {
  qorStaticInitialiserImpl::Registry& registry = qorStaticInitialiserImpl::TheRegistry();
  registry.running = true;
  // A start-up function may record further initialisers; they run in the same pass.
  while (registry.started < registry.count) {
    // Advances before the call, so an initialiser recorded inside entry 4 runs as entry 5 straight
    // away and entry 4 is not repeated.
    const qorStaticInitialiserImpl::Entry& entry = registry.entries[registry.started++];
    if (entry.startup != nullptr) entry.startup();
  }
}

void qorStaticInitialiser::RunDestructors() {
  qorStaticInitialiserImpl::Registry& registry = qorStaticInitialiserImpl::TheRegistry();
  // Cleared first, so that an initialiser recorded by a shutdown function waits for the next
  // start-up.
  registry.running = false;
  while (registry.started > 0) {
    const qorStaticInitialiserImpl::Entry& entry = registry.entries[--registry.started];
    if (entry.shutdown != nullptr) entry.shutdown();
  }
}

int qorStaticInitialiser::GetCount() {
  return qorStaticInitialiserImpl::TheRegistry().count;
}

int qorStaticInitialiser::GetStartedCount() {
  return qorStaticInitialiserImpl::TheRegistry().started;
}
