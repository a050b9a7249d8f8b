/*
 * Carries a block's version either way; as writing starts from `current`, only reading can refuse.
 */
#include "game/environment/eco/ECO_Version.h"

#include "files/PK_Serialiser.h"

bool ecoSerialiseBlockVersion(pkSerialiser& s, int current, int& version) {
  version = current;
  s.TextLabel("Version:");
  s.Serialise(version);
  s.TextNewLine();
  if (version <= current) return true;
  s.ExitBlock();
  return false;
}
