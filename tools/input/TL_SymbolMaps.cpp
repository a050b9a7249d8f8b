/*
 * Loads the symbol maps from text into a temporary gmInputManager, then serialises that same
 * object into memory, so the manager's state is all that links the two forms.
 */
#include "tools/input/TL_SymbolMaps.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "game/flow/input/GM_InputManager.h"
#include "tests/support/TS_WritingSerialiser.h"

namespace tl {

std::string ConvertSymbolMaps(const std::string& text, bool binary) {
  gmInputManager manager;
  {
    pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), false);
    pkSerialiser reader(stream);
    manager.SerialiseSymbolMaps(reader);
  }
  tsWritingSerialiser writer(binary);
  manager.SerialiseSymbolMaps(writer);
  return writer.Bytes();
}

}  // namespace tl
