/*
 * Defines the version text, which the header's extern gives external linkage.
 */
#include "game/flow/executor/GM_SourceVersion.h"

const char gmSourceVersion[] = "Morphons Robots $Revision: 1 $ $Date: 2024/01/01 $ Release";
