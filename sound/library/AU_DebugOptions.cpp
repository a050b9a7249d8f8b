/*
 * Keeps string options in one file-wide table and answers string and boolean queries from it.
 * Queries and the test setter go through LoadOnce, so the first use empties the table and later
 * uses leave it alone. The boolean query is built on the string query, and the test reset returns
 * the table to its state before first use.
 */
#include "sound/library/AU_DebugOptions.h"

#include "foundation/support/QOR_StringFunctions.h"
#include "sound/library/AU_DebugOptions_Testing.h"

#include <string>
#include <unordered_map>

namespace auDebugOptionsImpl {

// Built by a static initialiser, before the engine heap: plain strings from the C library.
std::unordered_map<std::string, std::string> s_options;
// Load sets this and the test reset clears it; while it is false the next query or test store
// calls Load.
bool g_loaded = false;

void LoadOnce() {
  if (!g_loaded) auDebugOptions::Load();
}

}  // namespace auDebugOptionsImpl

void auDebugOptions::Load() {
  auDebugOptionsImpl::g_loaded = true;
  auDebugOptionsImpl::s_options.clear();
}

qorString auDebugOptions::QueryStringOption(const qorString& key, const qorString& defaultValue) {
  auDebugOptionsImpl::LoadOnce();
  const auto found = auDebugOptionsImpl::s_options.find(std::string(key.c_str()));
  if (found == auDebugOptionsImpl::s_options.end()) return defaultValue;
  return qorString(found->second.c_str());
}

bool auDebugOptions::QueryBoolOption(const qorString& key, bool defaultValue) {
  // The empty default stands for "not set", so a missing key and a key stored as empty both end in
  // `defaultValue`.
  const qorString value = QueryStringOption(key, qorString());
  if (value.empty()) return defaultValue;
  // A value outside the accepted ones gives false even when `defaultValue` is true: "0" or "on"
  // both switch the option off.
  return qorStringEqualsNoCase(value, "true") || qorStringEqualsNoCase(value, "yes") || value == "1";
}

void auDebugOptions_SetForTesting(const qorString& key, const qorString& value) {
  // Loading must come before the store: otherwise the first query afterwards would call Load and
  // wipe the value just set.
  auDebugOptionsImpl::LoadOnce();
  auDebugOptionsImpl::s_options[std::string(key.c_str())] = value.c_str();
}

void auDebugOptions_ResetForTesting() {
  auDebugOptionsImpl::s_options.clear();
  auDebugOptionsImpl::g_loaded = false;
}
