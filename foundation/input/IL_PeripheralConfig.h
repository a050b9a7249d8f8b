// Which flag each named button and which id each named axis of one peripheral type gets, as read from a
// "PeripheralConfigPlaystation2" block of the game's symbol-map files.
#pragma once
#include "foundation/input/IL_PeripheralType.h"
#include "foundation/input/IL_SymbolicMapping.h"
#include "foundation/support/QOR_String.h"

#include <map>

class ilAxisInput;
class ilButtonInput;
class ilConfigSymbolicMapping;
class pkSerialiser;

class ilPeripheralConfig {
 public:
  using ButtonsByName = std::map<qorString, ilButtonInput*>;
  using AxesByName = std::map<qorString, ilAxisInput*>;
  using AxesById = std::map<unsigned, ilAxisInput*>;

  ilPeripheralConfig();  // type -1
  explicit ilPeripheralConfig(ilPeripheralType type);
  virtual ~ilPeripheralConfig();

  ilPeripheralType Type() const { return m_type; }

  // Reads one configuration from an input serialiser, or writes this one to an output serialiser (text
  // values by their symbols where `symbols` has them); `symbols` may be null.
  pkSerialiser& Serialise(pkSerialiser& serialiser, ilConfigSymbolicMapping* symbols);
  // Passes over blocks of other platforms; true when a block of this platform is next.
  static bool SkipIncorrectOSBlocks(pkSerialiser& serialiser);
  // Gives the named inputs their flags and ids, in ascending name order; names not present are skipped.
  bool ApplyFlags(const ButtonsByName& buttonsByName, const AxesByName& axesByName, AxesById& axesById) const;
  // Reads one mapping list, adding to or replacing entries of `mapping` by name.
  static void SerialiseFlagsIn(pkSerialiser& serialiser, const char* comment, ilSymbolicMapping& mapping,
                               const ilSymbolicMapping* symbols);

  ilSymbolicMapping& ButtonMapping() { return m_buttonMapping; }
  ilSymbolicMapping& AxisMapping() { return m_axisMapping; }
  const ilSymbolicMapping& ButtonMapping() const { return m_buttonMapping; }
  const ilSymbolicMapping& AxisMapping() const { return m_axisMapping; }

  // The names of the peripheral types in configuration files.
  static const ilSymbolicMapping& NameToType();

 private:
  void SerialiseOut(pkSerialiser& serialiser, ilConfigSymbolicMapping* symbols) const;
  static void SerialiseFlagsOut(pkSerialiser& serialiser, const char* comment, const ilSymbolicMapping& mapping,
                                const ilSymbolicMapping* symbols);

  ilSymbolicMapping m_buttonMapping;
  ilSymbolicMapping m_axisMapping;
  ilPeripheralType m_type;
};
