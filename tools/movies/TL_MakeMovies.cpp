// The disc's sample movies, with ffmpeg between its two steps:
//   tl_make_movies frames WIDTH HEIGHT COUNT   the generator's frames as raw RGB on standard output
//   tl_make_movies mux IN.m2v OUT.pss SECONDS  the video and SECONDS of a 440 Hz tone as a program stream
//   tl_make_movies close X.m2v                 the sequence end code appended to X when it lacks one
#include "tools/movies/TL_MovieFrames.h"
#include "tools/movies/TL_PssMux.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: tl_make_movies frames WIDTH HEIGHT COUNT | mux IN.m2v OUT.pss SECONDS | close X.m2v\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  if (mode == "frames" && argc == 5) {
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);
    if (width < 64 || height < 32 || width % 16 != 0 || height % 16 != 0 || count <= 0) return Usage();
    const tl::MovieFrames frames(width, height);
    for (int k = 0; k < count; ++k) {
      const std::vector<std::uint8_t> rgb = frames.Frame(k);
      if (std::fwrite(rgb.data(), 1, rgb.size(), stdout) != rgb.size()) return 1;
    }
    return 0;
  }
  if (mode == "mux" && argc == 5) {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "tl_make_movies: cannot read %s\n", argv[2]);
      return 1;
    }
    const std::vector<std::uint8_t> video((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::uint8_t> pss = tl::PssMux::Mux(video, tl::PssMux::Tone(std::atof(argv[4]), 440.0), 0);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(pss.data()), static_cast<std::streamsize>(pss.size()));
    return out ? 0 : 1;
  }
  if (mode == "close" && argc == 3) {
    std::vector<std::uint8_t> video;
    {
      std::ifstream in(argv[2], std::ios::binary);
      if (!in) return 1;
      video.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    tl::PssMux::CloseSequence(video);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(video.data()), static_cast<std::streamsize>(video.size()));
    return out ? 0 : 1;
  }
  return Usage();
}
