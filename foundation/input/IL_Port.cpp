/*
 * Keeps the open ports, the creators that make them and the default configurations in three maps,
 * and drives the open ports from one update pass. Open looks up a creator, registers the port it
 * makes and ensures that a port with peripherals has a primary. Creators and default
 * configurations should be registered before they are needed: a configuration is applied only when
 * a peripheral is attached. UpdateAll then visits the ports in ascending id order.
 */
#include "foundation/input/IL_Port.h"

#include "foundation/input/IL_Peripheral.h"
#include "foundation/input/IL_PeripheralConfig.h"
#include "foundation/input/IL_PortCreator.h"
#include "foundation/input/IL_PortPlaystation2.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_PerformanceManager.h"

#include <map>

bool g_gripUpdateCalledThisFrame = false;

namespace {

// Room reserved for peripherals at construction.
constexpr std::size_t kPortReservedPeripherals = 4;

// The refresh count read at the end of the last update pass; no pass yet.
unsigned g_ilPortLastRefreshCount = 0xFFFFFFFFu;

// The registries live as long as the program; made on first use so that no static constructor allocates.
std::map<ilPortID, ilPort*>& PortRegistry() {
  static auto* ports = new std::map<ilPortID, ilPort*>;
  return *ports;
}

std::map<ilPortID, ilPortCreatorBase*>& PortFactory() {
  static auto* factory = new std::map<ilPortID, ilPortCreatorBase*>;
  return *factory;
}

std::map<ilPeripheralType, ilPeripheralConfig*>& PortDefaultConfigs() {
  static auto* configs = new std::map<ilPeripheralType, ilPeripheralConfig*>;
  return *configs;
}

}  // namespace

ilPort::ilPort(ilPortID id, const qorString& name, ilPeripheralType type)
    : ilNamedObject(name), m_id(id), m_primaryType(type) {
  m_peripherals.reserve(kPortReservedPeripherals);
}

bool ilPort::SoftResetIsPressed() {
  return false;
}

// The identity check matters because a port constructed without Open is not registered, and
// another port may hold the same id.
ilPort::~ilPort() {
  auto& ports = PortRegistry();
  auto it = ports.find(m_id);
  if (it != ports.end() && it->second == this) ports.erase(it);
}

void ilPort::UpdateInternal(bool) {}

void ilPort::DeletePeripheralInternal(ilPeripheral* peripheral) {
  delete peripheral;
}

ilPort* ilPort::Open(ilPortID id, ilPeripheralType type) {
  if (PortRegistry().count(id) != 0) qorFatalErrorMinimal();
  auto& factory = PortFactory();
  // The built-in creators are added only while no creator is registered at all. Code that
  // registers its own first must also call RegisterBuiltInPortCreators if it wants ports 0 and 1
  // from there.
  if (factory.empty()) RegisterBuiltInPortCreators();
  auto creator = factory.find(id);
  if (creator == factory.end()) return nullptr;
  ilPort* port = creator->second->Create(id, type);
  if (port) {
    // Registered only after creation succeeds, so a failed Create leaves the id free for another
    // attempt.
    PortRegistry()[id] = port;
    if (port->PeripheralCount() > 0 && !port->m_primary) port->SetPrimaryPeripheral(port->m_peripherals.front());
  }
  return port;
}

void ilPort::RegisterCreator(ilPortID id, ilPortCreatorBase* creator) {
  PortFactory()[id] = creator;
}

// The creators are function statics, so the stored pointers stay valid after the call. Any
// creators already registered for ids 0 and 1 are replaced.
void ilPort::RegisterBuiltInPortCreators() {
  static ilPortCreator<ilPortPlaystation2> s_controllerPort1("Controller Port 1");
  static ilPortCreator<ilPortPlaystation2> s_controllerPort2("Controller Port 2");
  RegisterCreator(0, &s_controllerPort1);
  RegisterCreator(1, &s_controllerPort2);
}

void ilPort::SetDefaultConfig(ilPeripheralConfig* config) {
  PortDefaultConfigs()[config->Type()] = config;
}

void ilPort::ClearDefaultConfigs() {
  PortDefaultConfigs().clear();
}

void ilPort::UpdateAll(bool trackNewPresses) {
  bool first = true;
  for (auto& entry : PortRegistry()) {
    ilPort* port = entry.second;
    port->UpdateInternal(first);
    first = false;
    // The port is updated before its peripherals so that they work from what it has just polled. A
    // peripheral must not attach or remove others on this port from its Update, as that would
    // invalidate this loop.
    for (ilPeripheral* peripheral : port->m_peripherals) peripheral->Update(trackNewPresses);
  }
  // The exact count, not counter 6's float, so that the comparison still holds after 2^24 refreshes.
  const unsigned refresh = gxPerformanceManager::GetDisplayRefreshCount();
  // Compared before the stored count is overwritten: two passes at refresh 100 leave the flag true
  // after the second, and a next pass at 101 clears it.
  g_gripUpdateCalledThisFrame = refresh == g_ilPortLastRefreshCount;
  g_ilPortLastRefreshCount = refresh;
}

// The first peripheral becomes primary, and a later one displaces it only if it has the wanted
// type and the current primary does not. With DualShock2 wanted, a digital controller attached
// first gives way to a DualShock2, but a second DualShock2 changes nothing.
void ilPort::AddPeripheral(ilPeripheral* peripheral) {
  if (!m_primary) {
    m_primary = peripheral;
  } else if (m_primary->Type() != m_primaryType && peripheral->Type() == m_primaryType) {
    m_primary = peripheral;
  }
  auto& configs = PortDefaultConfigs();
  auto own = configs.find(peripheral->Type());
  if (own != configs.end()) {
    peripheral->Configure(own->second, true);
  } else {
    // Without a configuration for its own type, the peripheral gets the first one it accepts, in
    // ascending type number.
    for (auto& config : configs) {
      if (peripheral->AcceptsConfig(config.second)) {
        peripheral->Configure(config.second, true);
        break;
      }
    }
  }
  m_peripherals.push_back(peripheral);
}

void ilPort::RemoveAllPeripherals() {
  while (!m_peripherals.empty()) {
    ilPeripheral* peripheral = m_peripherals.front();
    // Taken off the list before deletion, so the list never holds a deleted peripheral.
    m_peripherals.erase(m_peripherals.begin());
    DeletePeripheralInternal(peripheral);
  }
  m_primary = nullptr;
}

void ilPort::SetPrimaryPeripheral(ilPeripheral* peripheral) {
  m_primary = peripheral;
  // Null clears the primary but keeps the wanted type, which still guides later AddPeripheral
  // calls.
  if (peripheral) m_primaryType = peripheral->Type();
}

ilPeripheral* ilPort::Peripheral(int index) const {
  if (index < 0 || index >= PeripheralCount()) return nullptr;
  return m_peripherals[index];
}
