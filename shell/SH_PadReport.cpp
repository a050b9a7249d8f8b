/*
 * Compares the controller and buttons on both ports with the state remembered from the previous
 * call, and prints a debug line for each difference. Report only reads the ports, so it has to run
 * after they have been updated for the frame.
 */
#include "shell/SH_PadReport.h"

#include "foundation/input/IL_ButtonInput.h"
#include "foundation/input/IL_Peripheral.h"
#include "foundation/input/IL_Port.h"
#include "foundation/support/QOR_DebugOutput.h"

#include <cstdio>

shPadReport::shPadReport(ilPort* port0) {
  m_ownPort = ilPort::Open(1, ilPeripheralType_DualShock2);
  m_ports[0] = port0;
  m_ports[1] = m_ownPort;
}

shPadReport::~shPadReport() {
  // Port 0 belongs to the caller, so only the port opened here is deleted.
  delete m_ownPort;
}

void shPadReport::Report(unsigned frame) {
  char line[256];
  for (int p = 0; p < kPorts; ++p) {
    ilPeripheral* peripheral = m_ports[p] ? m_ports[p]->PrimaryPeripheral() : nullptr;
    // A change to or from no controller counts too. Forgetting the held names means that buttons
    // already down on a new controller are printed as pressed in this same call.
    if (peripheral != m_attached[p]) {
      m_attached[p] = peripheral;
      m_held[p].clear();
      std::snprintf(line, sizeof line, "Frame %u: port %d: %s\n", frame, p,
                    peripheral ? ("\"" + std::string(peripheral->Name().c_str()) + "\" plugged in").c_str()
                               : "nothing plugged in");
      qorPlatformOutputDebugString(line);
    }
    if (!peripheral) continue;
    for (int b = 0; b < peripheral->ButtonCount(); ++b) {
      const ilButtonInput* button = peripheral->Button(b);
      const std::string name = button->Name().c_str();
      const bool down = button->IsDown();
      if (down == (m_held[p].count(name) != 0)) continue;
      if (down)
        m_held[p].insert(name);
      else
        m_held[p].erase(name);
      std::snprintf(line, sizeof line, "Frame %u: port %d: \"%s\" %s\n", frame, p, name.c_str(), down ? "down" : "up");
      qorPlatformOutputDebugString(line);
    }
  }
}
