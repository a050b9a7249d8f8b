// The EE-side image of a vector-unit microprogram: a block of the program's documented size whose first
// quadword names the program. MPG uploads copy it into micro memory like any code; MSCAL finds the
// program by that name and runs it only while the whole image is intact. Shared by the unit, the program
// images of the engine, the tests and the fuzz seeds.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::vu {

constexpr std::uint32_t kImageSignature = 0x31475056;  // "VPG1"
constexpr std::size_t kImageQuadwordBytes = 16;

// Word offsets in the first quadword.
constexpr std::size_t kImageSignatureWord = 0;
constexpr std::size_t kImageSizeWord = 1;  // size of the image in quadwords
constexpr std::size_t kImageNameWord = 2;  // ImageNameHash of the program's name
constexpr std::size_t kImageCheckWord = 3;

constexpr std::uint32_t ImageNameHash(const char* name) {
  std::uint32_t hash = 2166136261u;
  for (; *name != 0; ++name) hash = (hash ^ static_cast<std::uint8_t>(*name)) * 16777619u;
  return hash;
}

constexpr std::uint32_t ImageMix(std::uint32_t value) {
  value ^= value >> 16;
  value *= 0x7FEB352Du;
  value ^= value >> 15;
  value *= 0x846CA68Bu;
  value ^= value >> 16;
  return value;
}

// Word `index` of the image of the program named by `nameHash` with `sizeQW` quadwords.
constexpr std::uint32_t ImageWord(std::uint32_t nameHash, std::uint32_t sizeQW, std::size_t index) {
  switch (index) {
    case kImageSignatureWord:
      return kImageSignature;
    case kImageSizeWord:
      return sizeQW;
    case kImageNameWord:
      return nameHash;
    case kImageCheckWord:
      return ImageMix(nameHash ^ sizeQW);
    default:
      return ImageMix(nameHash + static_cast<std::uint32_t>(index) * 0x9E3779B9u);
  }
}

// Fills `words` (4 x sizeQW words) with the image; usable in constant expressions, so a program's image
// can be built into the program's data.
constexpr void MakeProgramImage(std::uint32_t* words, const char* name, std::uint32_t sizeQW) {
  const std::uint32_t hash = ImageNameHash(name);
  for (std::size_t i = 0; i < std::size_t{sizeQW} * 4; ++i) words[i] = ImageWord(hash, sizeQW, i);
}

}  // namespace platform::vu
