// The weapon kinds table: every weapon type it holds makes its own family's manager, the mines' among them,
// and a made manager carries the type it was made for.
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponKinds.h"
#include "game/weapons/launcher/GM_LauncherManager_DropMine.h"
#include "game/weapons/launcher/GM_LauncherManager_LimpetMine.h"

#include <gtest/gtest.h>

#include <memory>

namespace weaponKindsTest {

TEST(WeaponKinds, EveryTypeOfTheTableMakesAManagerOfItsFamily) {
  int rows = 0;
  for (int type = 0; type < gmWeaponTypes::c_weaponTypeCount; ++type) {
    const gmWeaponKinds::Row* row = gmWeaponKinds::Find(static_cast<gmWeaponTypes::WeaponType>(type));
    if (row == nullptr) continue;
    ++rows;
    std::unique_ptr<gmWeaponManagerBase2> manager(gmWeaponKinds::CreateManager(*row));
    ASSERT_NE(manager, nullptr) << gmWeaponTypes::GetWeaponStringFromType(row->type);
  }
  EXPECT_GT(rows, 50);
  const struct {
    gmWeaponTypes::WeaponType type;
    bool drop;
  } mines[] = {{gmWeaponTypes::WeaponType_LimpetMine, false}, {gmWeaponTypes::WeaponType_DropMine, true}};
  for (const auto& m : mines) {
    std::unique_ptr<gmWeaponManagerBase2> manager(gmWeaponKinds::CreateManager(*gmWeaponKinds::Find(m.type)));
    EXPECT_EQ(dynamic_cast<gmLauncherManager_DropMine*>(manager.get()) != nullptr, m.drop);
    EXPECT_EQ(dynamic_cast<gmLauncherManager_LimpetMine*>(manager.get()) != nullptr, !m.drop);
    EXPECT_EQ(manager->GetWeaponType(), m.type);
  }
}

}  // namespace weaponKindsTest
