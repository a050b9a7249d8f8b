#include "game/flow/GM_CallRecord.h"

std::vector<std::string>* gmCallRecord::s_record = nullptr;
