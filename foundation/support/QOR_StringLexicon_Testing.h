// The interned table's test entry points: its entries, as they stand.
// Kept out of the door: only tests call them.
#pragma once
#include "foundation/support/QOR_StringLexicon.h"

// The interned table, in ascending hash order.
unsigned qorStringLexicon_GetDatabaseCount();
const qorStringLexiconItem* qorStringLexicon_GetDatabaseItems();
