// A text item that is also a selectable menu entry: drawing, resources and transitions of the text item,
// navigation of the active item, over one shared item.
#pragma once
#include "game/ui/framework/FE_ItemActive.h"
#include "game/ui/framework/FE_ItemText.h"

class feItemActiveText : public feItemText, public feItemActive {
 public:
  static constexpr char Type[] = "ItemActiveText";

  feItemActiveText() = default;
  ~feItemActiveText() override = default;

  const char* GetType() const override { return Type; }
  const char* ProcessInput(feInput input, fePlayer player) override { return feItemActive::ProcessInput(input, player); }
  void Update(float dt) override { feItemText::Update(dt); }
  void Render() override { feItemText::Render(); }
  // The text's fields, then the responses.
  void BrindleToMirelle() override;
  void serialiseData(pkSerialiser& s) override;
};
