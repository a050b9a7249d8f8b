// The report of a headless run with a pad script: at each game frame, one debug line per controller plugged
// in or out and per button pressed or released on the two console ports ("Frame N: port P: ...").
#pragma once
#include <set>
#include <string>

class ilPeripheral;
class ilPort;

class shPadReport {
 public:
  static constexpr int kPorts = 2;

  // Port 0 is the input manager's; the report opens port 1 itself.
  explicit shPadReport(ilPort* port0);
  ~shPadReport();
  shPadReport(const shPadReport&) = delete;
  shPadReport& operator=(const shPadReport&) = delete;

  // The lines of `frame`, after the ports' update.
  void Report(unsigned frame);

 private:
  ilPort* m_ports[kPorts] = {};
  ilPort* m_ownPort = nullptr;
  ilPeripheral* m_attached[kPorts] = {};
  std::set<std::string> m_held[kPorts];
};
