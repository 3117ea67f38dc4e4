// The picture classes known by file extension, in place of the platform picture class's
// list of graphic formats: format handlers register their TLinearGraphic classes here so
// that a picture can be made for a file of their format.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "LinarGraphic.h"

using TGraphicFactory = std::unique_ptr<TLinearGraphic> (*)();

template <typename T>
std::unique_ptr<TLinearGraphic> MakeGraphic() {
  return std::make_unique<T>();
}

struct TPictureFormat {
  std::string Ext;  // without the dot, as registered
  std::string Description;
  TGraphicFactory Factory;
};

class TPictureFormats {
public:
  void RegisterFileFormat(const std::string& Ext, const std::string& Description, TGraphicFactory Factory);
  // Removes every format and clipboard format of that class.
  void UnregisterGraphicClass(TGraphicFactory Factory);
  // A clipboard format (the system's number) whose data a picture of that class holds.
  void RegisterClipboardGraphic(uint32_t Format, TGraphicFactory Factory);
  // A new picture of the class registered last for Format; nullptr for none.
  std::unique_ptr<TLinearGraphic> CreateClipboardGraphic(uint32_t Format) const;
  void UnregisterClipboardGraphic(uint32_t Format);
  // A new picture of the class registered last for Ext (case-insensitive); nullptr for none.
  std::unique_ptr<TLinearGraphic> CreateGraphic(const std::string& Ext) const;
  std::vector<TPictureFormat> Formats() const;

private:
  mutable std::mutex lock_;
  std::vector<TPictureFormat> list_;
  std::vector<std::pair<uint32_t, TGraphicFactory>> clipboard_;
};

// The program's one list.
TPictureFormats& PictureFormats();
