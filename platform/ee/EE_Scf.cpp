/*
 * Answers the language query with the host option's value, unchanged.
 */
#include "platform/ee/EE_Scf.h"

#include "platform/host/HOST_Options.h"

int sceScfGetLanguage() {
  return platform::host::SystemLanguage();
}
