// Loading and saving through one format handler in memory, for the format tests.
#pragma once
#include <string>
#include <vector>

#include "LinarBitmap.h"
#include "image/ImageTestStream.h"

template <typename TLoader>
TLinearBitmap LoadWith(const std::vector<uint8_t>& Bytes, const std::string& Ext) {
  TTestStream s(Bytes);
  TLinearBitmap b;
  TLoader().LoadFromStream(s, Ext, b);
  return b;
}

template <typename TLoader>
std::vector<uint8_t> SaveWith(const TLinearBitmap& Bitmap, const std::string& Ext) {
  TTestStream s;
  TLoader().SaveToStream(s, Ext, Bitmap);
  return s.Data;
}
