// The kinds of blown-off limb: each type's name (as the node name lists spell it), mass and collision-sphere
// radius (the names are those of the table in GM_LimbType.cpp). Heavy limbs (11 to 18) sound heavier when they strike; 7 and 8 are drop-ship hull parts.
#pragma once

enum LimbType : int {
  LimbType_Light_Start = 0,
  LimbType_Head = 1,
  LimbType_LeftArm = 2,
  LimbType_RightArm = 3,
  LimbType_LeftLeg = 4,
  LimbType_RightLeg = 5,
  LimbType_Body = 6,
  LimbType_LargeDropShipPart = 7,
  LimbType_SmallDropShipPart = 8,
  LimbType_Light_End = 9,
  LimbType_Heavy_Start = 10,
  LimbType_HeavyHead = 11,
  LimbType_HeavyLeftArm = 12,
  LimbType_HeavyRightArm = 13,
  LimbType_HeavyLeftLeg = 14,
  LimbType_HeavyRightLeg = 15,
  LimbType_HeavyBody = 16,
  LimbType_HeavyLargeDropShipPart = 17,
  LimbType_HeavySmallDropShipPart = 18,
  LimbType_Heavy_End = 19,
  LimbType_Count = 20,
};

struct gmLimbTypeInfo {
  const char* name;
  float mass;
  float radius;

  // The row of `type`, in value order.
  static const gmLimbTypeInfo& Get(int type);
  // The first type whose name equals `name` exactly, -1 when none does.
  static int FromName(const char* name);
  static bool IsHeavy(int type) { return type >= LimbType_HeavyHead && type <= LimbType_HeavySmallDropShipPart; }
  static bool IsDropShipPart(int type) { return type == LimbType_LargeDropShipPart || type == LimbType_SmallDropShipPart; }
  // A limb never typed (-1) weighs 1 and has radius 1.
  static constexpr float c_untypedMass = 1.0f;
  static constexpr float c_untypedRadius = 1.0f;
};
