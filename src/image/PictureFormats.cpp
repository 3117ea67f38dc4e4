#include "PictureFormats.h"

#include <algorithm>

#include "BitmapLoaders.h"

void TPictureFormats::RegisterFileFormat(const std::string& Ext, const std::string& Description,
                                         TGraphicFactory Factory) {
  std::lock_guard<std::mutex> guard(lock_);
  list_.push_back({Ext, Description, Factory});
}

void TPictureFormats::UnregisterGraphicClass(TGraphicFactory Factory) {
  std::lock_guard<std::mutex> guard(lock_);
  std::erase_if(list_, [Factory](const TPictureFormat& f) { return f.Factory == Factory; });
  std::erase_if(clipboard_, [Factory](const auto& f) { return f.second == Factory; });
}

void TPictureFormats::RegisterClipboardGraphic(uint32_t Format, TGraphicFactory Factory) {
  std::lock_guard<std::mutex> guard(lock_);
  clipboard_.emplace_back(Format, Factory);
}

void TPictureFormats::UnregisterClipboardGraphic(uint32_t Format) {
  std::lock_guard<std::mutex> guard(lock_);
  std::erase_if(clipboard_, [Format](const auto& f) { return f.first == Format; });
}

std::unique_ptr<TLinearGraphic> TPictureFormats::CreateClipboardGraphic(uint32_t Format) const {
  std::lock_guard<std::mutex> guard(lock_);
  const auto found = std::find_if(clipboard_.rbegin(), clipboard_.rend(),
                                  [Format](const auto& f) { return f.first == Format; });
  return found == clipboard_.rend() ? nullptr : found->second();
}

std::unique_ptr<TLinearGraphic> TPictureFormats::CreateGraphic(const std::string& Ext) const {
  const std::string ext = UpperCaseExt(Ext);
  std::lock_guard<std::mutex> guard(lock_);
  const auto found = std::find_if(list_.rbegin(), list_.rend(),
                                  [&ext](const TPictureFormat& f) { return UpperCaseExt(f.Ext) == ext; });
  return found == list_.rend() ? nullptr : found->Factory();
}

std::vector<TPictureFormat> TPictureFormats::Formats() const {
  std::lock_guard<std::mutex> guard(lock_);
  return list_;
}

TPictureFormats& PictureFormats() {
  static TPictureFormats formats;
  return formats;
}
