/*
 * Appends this item's version after the base's, and checks the chain in the opposite order, own
 * version first.
 */
#include "game/ui/items/GM_ItemDummyFocus.h"

void gmItemDummyFocus::GetVersion(std::string& chain) const {
  feItem::GetVersion(chain);
  addVersionNumberToString(chain, c_version);
}

bool gmItemDummyFocus::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version) && feItem::serialiseCheck(chain);
}
