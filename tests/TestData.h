// Seeded test inputs: the same bytes on every host.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

inline std::vector<uint8_t> RandomBytes(size_t Size, uint32_t Seed) {
  std::mt19937 gen(Seed);
  std::vector<uint8_t> v(Size);
  for (auto& b : v) b = uint8_t(gen() >> 24);
  return v;
}

// Words from a small vocabulary with spaces and line breaks: compresses like prose.
inline std::vector<uint8_t> TextBytes(size_t Size, uint32_t Seed) {
  static const char* const words[] = {"the", "image", "morph", "of", "and", "marker", "points", "a", "to",
                                      "triangle", "mesh", "frame", "colour", "is", "in", "window", "with",
                                      "animation", "project", "file", "warp", "each", "pair", "that"};
  std::mt19937 gen(Seed);
  std::vector<uint8_t> v;
  v.reserve(Size + 16);
  while (v.size() < Size) {
    const std::string w = words[gen() % (sizeof words / sizeof *words)];
    v.insert(v.end(), w.begin(), w.end());
    v.push_back(gen() % 13 == 0 ? '\n' : ' ');
  }
  v.resize(Size);
  return v;
}

// The bytes of a 24-bit image: smooth gradients with a little noise, as in a photo.
inline std::vector<uint8_t> PhotoBytes(int32_t Width, int32_t Height, uint32_t Seed) {
  std::mt19937 gen(Seed);
  std::vector<uint8_t> v;
  v.reserve(size_t(Width) * size_t(Height) * 3);
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x)
      for (int32_t c = 0; c < 3; ++c) {
        const int32_t base = (x * (c + 1) + y * (3 - c)) / 4 + ((x / 37 + y / 23) % 3) * 40;
        v.push_back(uint8_t(base + int32_t(gen() % 7) - 3));
      }
  return v;
}

// A project-like body: two names, then marker pairs of four little-endian int32 values.
inline std::vector<uint8_t> ProjectBytes(size_t Size, uint32_t Seed) {
  std::mt19937 gen(Seed);
  std::vector<uint8_t> v;
  const std::string names = "C:\\Images\\first.jpg\0C:\\Images\\second.jpg";
  v.insert(v.end(), names.begin(), names.end());
  while (v.size() < Size) {
    for (int i = 0; i < 4; ++i) {
      const uint32_t coord = 100 + gen() % 900;
      for (int k = 0; k < 4; ++k) v.push_back(uint8_t(coord >> (8 * k)));
    }
  }
  v.resize(Size);
  return v;
}
