// An invisible item that can hold the focus: it neither updates nor draws.
#pragma once
#include "game/ui/framework/FE_FactoryMethod.h"
#include "game/ui/framework/FE_Item.h"

class gmItemDummyFocus : public virtual feItem {
 public:
  static constexpr char Type[] = "GMItemDummyFocus";
  static constexpr int c_version = 1;

  ~gmItemDummyFocus() override = default;
  const char* GetType() const override { return Type; }
  void GetVersion(std::string& chain) const override;
  bool serialiseCheck(std::string& chain) const override;
  void Update(float) override {}
  void Render() override {}
};
