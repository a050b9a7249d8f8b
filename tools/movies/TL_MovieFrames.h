// The sample movies' pictures: eight vertical colour bars (none magenta, the colour that marks a texture the
// device cannot show) with a square that moves one macroblock (16 pixels) to the right each frame, wrapping,
// and one row of macroblocks down every time it wraps. The disc's movies are
// encoded from these frames, and the tests compare decoded pictures with them.
#pragma once
#include <cstdint>
#include <vector>

namespace tl {

struct MovieRgb {
  std::uint8_t r, g, b;
};

class MovieFrames {
 public:
  static constexpr int c_barCount = 8;
  static constexpr int c_squareSize = 32;
  static constexpr int c_squareStep = 16;
  static constexpr MovieRgb c_bars[c_barCount] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                                  {235, 128, 16},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
  static constexpr MovieRgb c_square = {128, 128, 128};

  // Sizes are multiples of 16, at least 64 wide and 32 high.
  MovieFrames(int width, int height);

  // The square's top-left corner in frame k.
  void SquareAt(int frame, int& x, int& y) const;
  // The colour frame k shows at (x, y).
  MovieRgb Pixel(int frame, int x, int y) const;
  // Frame k as rows of RGB bytes, top row first.
  std::vector<std::uint8_t> Frame(int frame) const;

  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  int m_width;
  int m_height;
};

}  // namespace tl
