// libpng as an independent oracle for the PNG tests and benchmarks (host tree only).
#pragma once
#if GLIM_HAVE_PNG
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace libpng_oracle {

using TBytes = std::vector<uint8_t>;

struct TReader {
  const TBytes* File;
  size_t Pos;
};

inline void ReadFn(png_structp Png, png_bytep Out, png_size_t N) {
  auto* r = static_cast<TReader*>(png_get_io_ptr(Png));
  if (r->Pos + N > r->File->size()) png_error(Png, "end of data");
  std::memcpy(Out, r->File->data() + r->Pos, N);
  r->Pos += N;
}
inline void WriteFn(png_structp Png, png_bytep In, png_size_t N) {
  auto* out = static_cast<TBytes*>(png_get_io_ptr(Png));
  out->insert(out->end(), In, In + N);
}
inline void FlushFn(png_structp) {}
inline void Quiet(png_structp, png_const_charp) {}

// Decodes File. Rgb: every pixel as 8-bit red, green, blue (palettes and low depths
// expanded, alpha stripped, 16-bit samples cut to their high byte). Otherwise the rows as
// stored (16-bit samples big-endian). False when libpng refuses the file.
inline bool Decode(const TBytes& File, bool Rgb, uint32_t& W, uint32_t& H, TBytes& Pixels) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, Quiet);
  png_infop info = png_create_info_struct(png);
  TReader reader{&File, 0};
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadFn);
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_read_info(png, info);
  if (Rgb) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  W = png_get_image_width(png, info);
  H = png_get_image_height(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  Pixels.assign(rowBytes * H, 0);
  rows.resize(H);
  for (uint32_t y = 0; y < H; ++y) rows[y] = Pixels.data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct TEncodeOptions {
  int Level = 6;  // zlib level; -1 for libpng's default
  int Filters = -1;  // PNG_FILTER_* bits; -1 for libpng's default
  int Interlace = PNG_INTERLACE_NONE;
  size_t ChunkSize = 0;  // IDAT size limit (libpng's compression buffer), 0 for the default
};

// Encodes rows as stored in a PNG (16-bit samples big-endian); Palette holds RGB triples
// for colour type 3.
inline TBytes Encode(const uint8_t* Rows, uint32_t W, uint32_t H, int Depth, int ColorType, const TEncodeOptions& Opt,
                     const TBytes& Palette = {}) {
  TBytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, Quiet);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(H);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, WriteFn, FlushFn);
  png_set_IHDR(png, info, W, H, Depth, ColorType, Opt.Interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (ColorType == PNG_COLOR_TYPE_PALETTE)
    png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(Palette.data()), int(Palette.size() / 3));
  if (Opt.Level >= 0) png_set_compression_level(png, Opt.Level);
  if (Opt.Filters >= 0) png_set_filter(png, 0, Opt.Filters);
  if (Opt.ChunkSize) png_set_compression_buffer_size(png, Opt.ChunkSize);
  const int channels = ColorType == 2 ? 3 : ColorType == 4 ? 2 : ColorType == 6 ? 4 : 1;
  const size_t rowBytes = (size_t(W) * size_t(channels * Depth) + 7) / 8;
  for (uint32_t y = 0; y < H; ++y) rows[y] = const_cast<png_bytep>(Rows + y * rowBytes);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace libpng_oracle
#endif
