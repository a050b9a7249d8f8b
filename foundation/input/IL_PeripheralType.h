// The kinds of peripheral a configuration and a port speak of, and the numbering of ports.
#pragma once

// Values as the configuration files give them; any other number may appear in a file.
enum ilPeripheralType : int {
  ilPeripheralType_Unknown = -1,
  ilPeripheralType_DualShock = 0,
  ilPeripheralType_DualShock2 = 1,
  ilPeripheralType_DigitalController = 2,
  ilPeripheralType_Joystick = 3,
  ilPeripheralType_NeGcon = 4,
  ilPeripheralType_Gun = 5,
  ilPeripheralType_MemoryCard = 6,
  ilPeripheralType_SteeringWheel = 9,
};

// 0 is the first controller port, 1 the second.
using ilPortID = int;
