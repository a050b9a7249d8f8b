// The pad script of the companion weapon runs on the sample level: R1 tapped standing (the blaster); right to the
// pickup's row, ahead over it, then back the way it came with R1 held (the picked-up companion's weapon).
#pragma once

namespace tsCompanionFire {

inline constexpr const char* kScript = R"(0   0  -
4   0  R1
10  0  -
20  0  -   128 128 255 128
48  0  -   128 128 128 128
56  0  -   128 128 128 0
72  0  -   128 128 128 255
80  0  R1  128 128 128 255
140 0  R1
150 0  -
220 0  -
)";

}  // namespace tsCompanionFire
