/*
 * Each picture follows from its frame number alone: Frame asks Pixel for every position, and Pixel
 * asks SquareAt where the square is before falling back to the bars.
 */
#include "tools/movies/TL_MovieFrames.h"

namespace tl {

MovieFrames::MovieFrames(int width, int height) : m_width(width), m_height(height) {}

// At 64 by 48 there are 3 columns and 2 rows, so frame 4 puts the square at (16, 16) and frame 6
// is back at (0, 0).
void MovieFrames::SquareAt(int frame, int& x, int& y) const {
  const int columns = (m_width - c_squareSize) / c_squareStep + 1;
  const int rows = (m_height - c_squareSize) / c_squareStep + 1;
  x = (frame % columns) * c_squareStep;
  y = ((frame / columns) % rows) * c_squareStep;
}

MovieRgb MovieFrames::Pixel(int frame, int x, int y) const {
  int sx = 0;
  int sy = 0;
  SquareAt(frame, sx, sy);
  if (x >= sx && x < sx + c_squareSize && y >= sy && y < sy + c_squareSize) return c_square;
  return c_bars[x * c_barCount / m_width];
}

std::vector<std::uint8_t> MovieFrames::Frame(int frame) const {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(m_width) * m_height * 3);
  std::size_t at = 0;
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      const MovieRgb c = Pixel(frame, x, y);
      rgb[at++] = c.r;
      rgb[at++] = c.g;
      rgb[at++] = c.b;
    }
  }
  return rgb;
}

}  // namespace tl
