// The file types of a file-dialog filter that the registration window offers, one check box
// each, and what its captions give back. Portable: the window is FormatAssociation.h.
#pragma once

#include <string>
#include <vector>

struct TFormatChoice {
  std::string Caption;  // name + "(*" + extension + ")"
  std::string Ext;      // ".glm"
};

// Every "*.ext" of every description of Filter ("description|mask|" pairs), in order. Masks
// such as "*.*" name no file type of their own and give no box.
std::vector<TFormatChoice> FilterFormatChoices(const std::string& Filter);
// The extension of a box caption, as FilterFormatChoices made it ("" when it has none).
std::string CaptionExtension(const std::string& Caption);
// The name of a box caption without its trailing blank and "(" (the registered description).
std::string CaptionDescription(const std::string& Caption);
