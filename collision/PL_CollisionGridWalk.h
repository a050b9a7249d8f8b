// The walks over a regular x-y grid that the grid-based collision scenes share: the cells a segment
// crosses, and a band of cells a radius wide around a swept segment. Coordinates are in cells from the
// grid's lower corner; the caller's visit receives (column, row).
#pragma once
#include <algorithm>
#include <array>
#include <cmath>

class plCollisionGridWalk {
 public:
  using Point = std::array<float, 2>;

  // Truncation toward zero that stays defined for any float (values far outside a grid stay outside it).
  static int Truncate(float v) {
    if (!(v > -1e9f)) return -1000000000;
    if (v > 1e9f) return 1000000000;
    return static_cast<int>(v);
  }

  // The axis the segment runs further on (0 x, 1 y).
  static int MainAxis(const Point& from, const Point& to) {
    return std::fabs(to[0] - from[0]) > std::fabs(to[1] - from[1]) ? 0 : 1;
  }

  // Cells of the other axis per cell of the main axis; 0 for a segment that does not move across the grid
  // (a vertical sweep), whose band is then the cells around its start.
  static float Slope(const Point& from, const Point& to, int u) {
    const float along = to[u] - from[u];
    return along != 0.0f ? (to[1 - u] - from[1 - u]) / along : 0.0f;
  }

  // Along the main axis from cell first to cell last of it (first[u] and last[u]; the other axis's entries
  // are not read), from the lower end: in each cell the other axis is entered in one cell and left in the
  // same or the next, and both are visited.
  template <typename Visit>
  static void Line(const Point& from, const Point& to, const int first[2], const int last[2], Visit&& visit) {
    const int u = MainAxis(from, to);
    const int v = 1 - u;
    const float slope = Slope(from, to, u);
    const Point& low = to[u] <= from[u] ? to : from;
    float position = low[v] + (static_cast<float>(first[u]) - low[u]) * slope;
    // A walk that starts inside the segment (the lower end lies outside the grid) enters where the segment
    // crosses into its first cell.
    int across = first[u] > Truncate(low[u]) ? Truncate(position) : Truncate(low[v]);
    const auto cell = [&](int along, int other) { u == 0 ? visit(along, other) : visit(other, along); };
    for (int along = first[u]; along <= last[u]; ++along) {
      cell(along, across);
      position += slope;
      if (Truncate(position) != across) {
        across = Truncate(position);
        cell(along, across);
      }
    }
  }

  // Along the main axis over the rectangle first..last: in each cell of it, the cells of the other axis that
  // the segment crosses there, widened by reach[other axis] on both sides and limited to the rectangle.
  template <typename Visit>
  static void Band(const Point& from, const Point& to, const int first[2], const int last[2], const float reach[2],
                   Visit&& visit) {
    const int u = MainAxis(from, to);
    const int v = 1 - u;
    const float slope = Slope(from, to, u);
    const Point& start = from[u] < to[u] ? from : to;
    const float entry = start[v] + (static_cast<float>(first[u]) - start[u]) * slope;
    float low = std::min(entry, entry + slope);
    float high = std::max(entry, entry + slope);
    for (int along = first[u]; along <= last[u]; ++along) {
      const int top = std::min(Truncate(high + reach[v]), last[v]);
      for (int other = std::max(Truncate(low - reach[v]), first[v]); other <= top; ++other) {
        u == 0 ? visit(along, other) : visit(other, along);
      }
      low += slope;
      high += slope;
    }
  }
};
