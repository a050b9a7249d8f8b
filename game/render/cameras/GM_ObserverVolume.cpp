/*
 * Maps points in a box to numbered grid cells. A point is first tested with Contains, then turned
 * into one coordinate per axis, and these are combined into a local number that the manager adds
 * to firstCell. Serialise serves both reading and writing, and checks the values only on reading.
 */
#include "game/render/cameras/GM_ObserverVolume.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"

namespace gmObserverVolumeImpl {

// Most cells along one axis.
constexpr int kMaximumCells = 65536;

// Scales the position within the extent to a cell index: with 5 cells from 0 to 10, 4 gives 2,
// while 10 gives 5 and is brought back to 4. It divides by the extent, so upper must be above
// lower.
int Coordinate(float value, float lower, float upper, int cells) {
  const int c = static_cast<int>(static_cast<float>(cells) * (value - lower) / (upper - lower));
  // The maximum face belongs to the last cell.
  if (c >= cells) return cells - 1;
  return c < 0 ? 0 : c;
}

}  // namespace gmObserverVolumeImpl

gmObserverVolume::gmObserverVolume() : bounds(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)) {}

void gmObserverVolume::Serialise(pkSerialiser& s) {
  using namespace gmObserverVolumeImpl;
  // The corners pass through local copies and are set back afterwards; on writing this restores
  // the same values.
  mlVector3D lower = bounds.GetLower();
  mlVector3D upper = bounds.GetUpper();
  s.Serialise(lower.x).Serialise(lower.y).Serialise(lower.z);
  s.Serialise(upper.x).Serialise(upper.y).Serialise(upper.z);
  s.Serialise(cellCountX).Serialise(cellCountY).Serialise(cellCountZ);
  s.TextNewLine();
  bounds.Set(lower, upper);
  if (s.Input()) {
    if (!s.Good()) gxInternal_SceneDataFault(s, "an observer volume cannot be read");
    // Comparisons with NaN are false, so the negated test refuses NaN corners as well as flat or
    // reversed boxes.
    if (!(upper.x > lower.x && upper.y > lower.y && upper.z > lower.z))
      gxInternal_SceneDataFault(s, "an observer volume's box has no extent on some axis");
    if (cellCountX < 1 || cellCountY < 1 || cellCountZ < 1 || cellCountX > kMaximumCells ||
        cellCountY > kMaximumCells || cellCountZ > kMaximumCells)
      gxInternal_SceneDataFault(s, "an observer volume's cell count is out of range");
  }
}

// Faces count as inside, so a point on a face shared by two volumes is in both.
bool gmObserverVolume::Contains(const mlVector3D& point) const {
  const mlVector3D& lower = bounds.GetLower();
  const mlVector3D& upper = bounds.GetUpper();
  return lower.x <= point.x && point.x <= upper.x && lower.y <= point.y && point.y <= upper.y && lower.z <= point.z &&
         point.z <= upper.z;
}

void gmObserverVolume::ComputeCellCoordinates(const mlVector3D& point, int* cx, int* cy, int* cz) const {
  using gmObserverVolumeImpl::Coordinate;
  const mlVector3D& lower = bounds.GetLower();
  const mlVector3D& upper = bounds.GetUpper();
  *cx = Coordinate(point.x, lower.x, upper.x, cellCountX);
  *cy = Coordinate(point.y, lower.y, upper.y, cellCountY);
  *cz = Coordinate(point.z, lower.z, upper.z, cellCountZ);
}

std::uint16_t gmObserverVolume::ComputeCellNumber(int cx, int cy, int cz) const {
  // Z runs fastest: with counts 2, 3 and 4, cell (1, 2, 3) is 3 + 2 × 4 + 1 × 4 × 3 = 23, the last
  // of 24. The sum is 64-bit and only its low 16 bits are kept.
  const long long number = cz + static_cast<long long>(cy) * cellCountZ +
                           static_cast<long long>(cx) * cellCountZ * static_cast<long long>(cellCountY);
  return static_cast<std::uint16_t>(number & 0xFFFF);
}

long long gmObserverVolume::GetCellCount() const {
  // The cast on the first factor makes the whole product 64-bit; at the largest counts accepted on
  // reading it reaches 2 to the power 48.
  return static_cast<long long>(cellCountX) * cellCountY * cellCountZ;
}
