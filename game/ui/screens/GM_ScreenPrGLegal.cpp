#include "game/ui/screens/GM_ScreenPrGLegal.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "game/ui/framework/FE_ItemImage.h"
#include "game/ui/framework/FE_ItemText.h"

namespace {

// The item of that name and class loses flag 1; one that is missing or of another class is left alone.
template <class Item>
void ClearFlag1(const feScreen& screen, const char* name) {
  Item* item = dynamic_cast<Item*>(screen.GetItem(name));
  if (item == nullptr) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmScreenPrGLegal: no item \"%s\" of its class on the screen\n", name));
    return;
  }
  item->SetFlags(item->GetFlags() & ~1);
}

}  // namespace

void gmScreenPrGLegal::LoadResources() {
  gmScreenBG::LoadResources();
  ClearFlag1<feItemText>(*this, utLocalisation::GetRegion() == c_regionUSA ? c_legalTextUSA : c_legalTextEurope);
  ClearFlag1<feItemImage>(*this, c_ratingImage);
}
