#include "AnimExport.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "ResStrings.h"
#include "StringUtils.h"

namespace {

// The last dot of the file-name part, or npos. A dot in a folder name is not an extension:
// numbered files would go outside the folder.
size_t ExtensionDot(std::string_view FileName) {
  const size_t dot = FileName.rfind('.');
  const size_t sep = FileName.find_last_of("\\:");
  return sep != std::string_view::npos && dot != std::string_view::npos && dot < sep ? std::string_view::npos : dot;
}

}  // namespace

TExportTarget NumberedExportTarget(std::string_view FileName) {
  TExportTarget t;
  const size_t dot = ExtensionDot(FileName);
  if (dot == std::string_view::npos) return t;
  t.Kind = TExportKind::NumberedFiles;
  t.BaseName = FileName.substr(0, dot);
  t.FrameExt = FileName.substr(dot, 4);
  return t;
}

TExportTarget ChooseExportTarget(std::string_view FileName, int32_t FilterIndex) {
  TExportTarget t;
  const size_t dot = ExtensionDot(FileName);
  if (dot == std::string_view::npos) return t;
  if (FilterIndex == 1) {
    t.Kind = TExportKind::Video;
    return t;
  }
  std::string ext(FileName.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  if (ext == "GIF") {
    t.Kind = TExportKind::Gif;
    return t;
  }
  return NumberedExportTarget(FileName);
}

std::string ZeroPaddedNumber(int32_t N, int32_t Max) {
  std::string s = std::to_string(N);
  const size_t digits = std::to_string(Max).size();
  if (s.size() < digits) s.insert(0, digits - s.size(), '0');
  return s;
}

std::string NumberedFrameName(const TExportTarget& Target, int32_t N, int32_t LastFrame) {
  return Target.BaseName + ZeroPaddedNumber(N, LastFrame) + Target.FrameExt;
}

int32_t ExportFrameCount(int32_t Frames, bool MakeLoop) {
  return MakeLoop ? int32_t(std::min<int64_t>(2 * int64_t{Frames} - 2, INT32_MAX)) : Frames;
}

bool ParseFrameRate(std::string_view Text, int32_t& Rate) {
  const std::optional<int32_t> rate = ParseBoundedDecimal(Text, 1, INT32_MAX);
  if (rate) Rate = *rate;
  return rate.has_value();
}

TPaddedFrame PadExportFrame(int32_t Width, int32_t Height) {
  const int64_t w = (int64_t{Width} + 3) / 4 * 4, h = (int64_t{Height} + 3) / 4 * 4;
  if (Width < 0 || Height < 0 || w > INT32_MAX || h > INT32_MAX)
    throw EAnimationError(FormatRes(SExportFrameSize, Width, Height));
  return {int32_t(w), int32_t(h), int32_t((w - Width) / 2), int32_t((h - Height) / 2)};
}
