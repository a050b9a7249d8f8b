#include "game/environment/GM_Mist.h"

gmMist* gmMist::s_instance = nullptr;

gmMist::gmMist() { s_instance = this; }

gmMist::~gmMist() {
  if (s_instance == this) s_instance = nullptr;
}
