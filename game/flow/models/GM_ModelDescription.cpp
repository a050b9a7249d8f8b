/*
 * Builds a description from the seven values that say what to load and how. The fix-up callback is
 * not among them and stays null until it is assigned.
 */
#include "game/flow/models/GM_ModelDescription.h"

gmModelDescription::gmModelDescription(const qorString& name, const qorString& directory, int flags,
                                       gmManagedNodeType nodeType, gmModelFileType fileType,
                                       gmDynamicLightingDomain lightingDomain, gmDisplayListIndex displayList)
    : name(name),
      directory(directory),
      flags(flags),
      nodeType(nodeType),
      fileType(fileType),
      lightingDomain(lightingDomain),
      displayList(displayList) {}
