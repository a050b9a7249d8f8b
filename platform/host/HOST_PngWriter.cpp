/*
 * Turns a picture's packed pixels into an RGB PNG file. Write checks the picture, unpacks it into
 * bytes with a table of row pointers, opens the file and passes it to PngWriteRows, which drives
 * libpng and returns a plain bool. Write owns the buffers and the file, so they are released there
 * even after a libpng error.
 */
#include "platform/host/HOST_PngWriter.h"

#include "platform/gs/GS_Synthesiser.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace platform::host {
namespace {

// libpng reports errors by a long jump; nothing with a destructor lives in the frame that sets it.
bool PngWriteRows(std::FILE* file, const platform::gs::Picture& picture, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A later libpng error returns to this setjmp with a nonzero value, so the branch serves both a
  // missing info struct and a failed write.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool PngWriter::Write(const char* path, const platform::gs::Picture& picture) {
  const std::size_t width = static_cast<std::size_t>(picture.width);
  const std::size_t height = static_cast<std::size_t>(picture.height);
  // With fewer pixels than width times height the loop below would read past their end; extra
  // pixels are ignored.
  if (width == 0 || height == 0 || picture.pixels.size() < width * height) {
    std::fprintf(stderr, "platform: no picture to write to \"%s\"\n", path);
    return false;
  }
  // 0xAABBGGRR pixels to R, G, B bytes.
  std::vector<png_byte> bytes(width * height * 3);
  for (std::size_t i = 0; i < width * height; ++i) {
    const std::uint32_t p = picture.pixels[i];
    // For 0xFF332211 the bytes are 0x11, 0x22 and 0x33; the top byte is dropped.
    bytes[3 * i] = static_cast<png_byte>(p);
    bytes[3 * i + 1] = static_cast<png_byte>(p >> 8);
    bytes[3 * i + 2] = static_cast<png_byte>(p >> 16);
  }
  std::vector<png_bytep> rows(height);
  for (std::size_t y = 0; y < height; ++y) rows[y] = bytes.data() + y * width * 3;
  std::FILE* file = std::fopen(path, "wb");
  if (!file) {
    std::fprintf(stderr, "platform: cannot write \"%s\"\n", path);
    return false;
  }
  const bool written = PngWriteRows(file, picture, rows.data());
  // The stream is buffered, so a full disk may show only when fclose flushes it.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) std::fprintf(stderr, "platform: writing \"%s\" failed\n", path);
  return written && closed;
}

}  // namespace platform::host
