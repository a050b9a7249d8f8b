// One localised text of a string table.
#pragma once
#include "foundation/support/QOR_String.h"

namespace parlix::stringtable {

struct StringTable_Entry {
  qorString m_text;
};

}  // namespace parlix::stringtable
