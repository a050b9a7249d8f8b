// A creature list member's sort record: its distance key from the camera and its suspension range.
#pragma once

class gmCreatureBase;

class gmCreatureListSortData {
 public:
  gmCreatureBase* creature = nullptr;
  float key = 0.0f;
  float range = 0.0f;
};
