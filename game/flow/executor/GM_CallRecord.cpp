/*
 * Null at the start, so Note drops calls until SetRecord lends a list.
 */
#include "game/flow/executor/GM_CallRecord.h"

std::vector<std::string>* gmCallRecord::s_record = nullptr;
