/*
 * Gives the node-collecting visitor its destructor outside the class body.
 */
#include "game/flow/models/GM_Visitor_AddNodeToVector.h"

gmVisitor_AddNodeToVector::~gmVisitor_AddNodeToVector() = default;
