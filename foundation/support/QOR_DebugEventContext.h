// Where a report comes from: the function, source file and line that the report's location block names.
#pragma once

// Four 32-bit fields on the console. `unused` is kept for layout; no report reads it.
struct qorDebugEventContext {
  const char* unused;
  const char* function;  // may be null
  const char* file;
  int line;
};
