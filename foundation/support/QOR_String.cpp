#include "foundation/support/QOR_String.h"

// No buffer: an empty string keeps its text inside the object, so this needs no allocation at start-up.
const qorString qorEmptyString;
