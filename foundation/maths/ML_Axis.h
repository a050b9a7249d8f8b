// The principal axes by number, as rotations and look-at builders name them.
#pragma once

enum class mlAxis : int {
  X = 0,
  Y = 1,
  Z = 2,
};
