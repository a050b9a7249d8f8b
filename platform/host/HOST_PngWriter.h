// Writes a displayed picture to a PNG file (8-bit RGB; the display shows no alpha).
#pragma once

namespace platform::gs {
struct Picture;
}

namespace platform::host {

class PngWriter {
 public:
  // False, after a line on standard error, when the file cannot be written.
  static bool Write(const char* path, const platform::gs::Picture& picture);
};

}  // namespace platform::host
