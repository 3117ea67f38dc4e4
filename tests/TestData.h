// Seeded test inputs: the same bytes on every host.
#pragma once
#include <algorithm>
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

// Prose-like text: 2,000 made-up words drawn with Zipf's law, with capitals, punctuation
// and line breaks, so that it compresses about as well as real text.
inline std::vector<uint8_t> TextBytes(size_t Size, uint32_t Seed) {
  static const char* const syllables[] = {"ka", "mor", "en", "ti", "lu", "sa", "the", "ro", "in", "ve", "an", "qua",
                                          "pe", "dis", "ol", "na", "gri", "ce", "um", "bo", "ly", "st", "er", "ion"};
  std::mt19937 gen(Seed);
  std::vector<std::string> words(2000);
  for (std::string& w : words)
    for (uint32_t n = 1 + gen() % 3; n > 0; --n) w += syllables[gen() % (sizeof syllables / sizeof *syllables)];
  std::vector<double> cumulative(words.size());
  double total = 0;
  for (size_t i = 0; i < words.size(); ++i) cumulative[i] = total += 1.0 / double(i + 1);
  auto pick = [&](std::mt19937& g) {
    const double x = double(g()) / 4294967296.0 * total;
    return size_t(std::upper_bound(cumulative.begin(), cumulative.end() - 1, x) - cumulative.begin());
  };
  std::vector<uint8_t> v;
  v.reserve(Size + 64);
  bool sentenceStart = true;
  while (v.size() < Size) {
    std::string w = words[pick(gen)];
    if (sentenceStart) w[0] = char(w[0] - 'a' + 'A');
    v.insert(v.end(), w.begin(), w.end());
    const uint32_t r = gen() % 40;
    sentenceStart = r < 3;
    if (r < 3) v.push_back('.');
    if (r == 3) v.push_back(',');
    v.push_back(r == 4 ? '\n' : ' ');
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
