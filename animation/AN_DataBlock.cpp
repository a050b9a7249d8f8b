/*
 * Reads and writes through the same calls, and stops with the file name and position when a count
 * or an announced item cannot be right.
 */
#include "animation/AN_DataBlock.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"

int anSerialiseLabelledInt(pkSerialiser& s, const char* label, int value) {
  s.TextFormatting(label);
  // `value` is a local copy, so a number read reaches the caller only through the return value.
  s.Serialise(value);
  s.TextNewLine();
  return value;
}

void anCheckCount(pkSerialiser& s, int count, const char* check) {
  if (count < 0) qorFatalBadData(s.FileName().c_str(), s.Tell(), check);
}

void anCheckItem(pkSerialiser& s, const char* check) {
  if (s.BlockEnded()) qorFatalBadData(s.FileName().c_str(), s.Tell(), check);
}

void anEndBlockBeforeValues(pkSerialiser& s, const char* name) {
  s.EndBlock(name);
  anValuesFollowBlock(s);
}

void anValuesFollowBlock(pkSerialiser& s) {
  if (s.Input()) s.TextNewLine();
}
