// A selectable item: six navigation responses (up, down, left, right, select, cancel) that a menu screen
// turns into focus moves or screen changes, and a one-shot poll of its selection.
#pragma once
#include "game/ui/framework/FE_Item.h"

class feItemActive : public virtual feItem {
 public:
  static constexpr char Type[] = "ItemActive";

  feItemActive() = default;
  // Frees the six responses.
  ~feItemActive() override;

  // The response for inputs 1 to 6 (select also marks the item selected); null for 0, 7 and above.
  const char* ProcessInput(feInput input, fePlayer player) override;
  // Selected = (f != 0).
  void SetFloat(float f) override;
  // 1.0 once after a select, then 0.0.
  float GetFloat() override;
  const char* GetType() const override { return Type; }
  void BrindleToMirelle() override;
  void serialiseData(pkSerialiser& s) override;

  // The response for inputs 1 to 6, or null.
  const char* GetResponse(feInput input) const;

 protected:
  // The responses of "m_UpResponse" ... "m_CancelResponse"; an empty string gives none.
  void BrindleResponses();
  // The six responses, up to cancel, as strings (empty for none).
  void serialiseResponses(pkSerialiser& s);

 private:
  static constexpr int c_responses = 6;
  char* m_responses[c_responses] = {};
  bool m_selected = false;
};
