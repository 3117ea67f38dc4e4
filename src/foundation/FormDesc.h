// Form descriptions: the layout of one window as text. The program keeps each one as an
// RCDATA resource named by the form's class name in upper case; a language file holds
// translated copies under the same names. The Windows layer (src/vcl/FormReader.h) builds
// the real window from the parsed tree. This comment is the format's one reference.
//
//   # a comment runs to the end of the line (outside strings)
//   object LanguageSelectorForm: TLanguageSelectorForm
//     Caption = "Select program language"
//     BorderStyle = bsDialog
//     ClientSize = 250, 132
//     OnCreate = FormCreate
//     object OKButton: TButton
//       Bounds = 168, 8, 75, 25
//       Caption = "OK"
//       Default = True
//       OnClick = OKButtonClick
//     end
//   end
//
// Structure: "object Name: Class" opens a component and "end" closes the innermost one;
// what lies between are its properties and then, nested, its children (the controls inside
// a form, panel or group box, the items of a menu, the buttons of a tool bar, the actions of
// an action list). "object Class" opens a component without a name. There is exactly one
// root object, whose class is the form's class. One item per line; blank lines are skipped.
//
// Names are identifiers: letters, digits and "_", not starting with a digit. Component names
// are unique within a description (handlers and fields are bound by them). Property names
// are identifiers joined by dots (Font.Name, HorzScrollBar.Increment); a property appears at
// most once per object.
//
// Values:
//   integer     -12, 300, 0x8000000F   (must fit 32 bits, signed or unsigned)
//   string      "text" with the escapes \" \\ \n \t \xHH; the bytes are ANSI (code page
//               1252), exactly as the window shows them ("&" marks an accelerator)
//   identifier  True, False, bsDialog, clBtnFace, the name of a handler or a component
//   set         [akLeft, akTop, akRight]   or the empty set []
//   list        scalars separated by commas: 168, 8, 75, 25   or   "English", "Deutsch"
// Strings joined by "+" form one string. A line that ends with "," or "+" continues on the
// next line, so long texts and item lists can span lines.
//
// Which classes a description may name and which properties each understands is the
// Windows layer's business: see src/vcl/README.md (and each class's SetProperty).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Exceptions.h"

// A description that cannot be read or built. Line is 1-based, 0 when no line applies.
class EFormDescError : public Exception {
public:
  // "line N: Detail".
  EFormDescError(int Line, const std::string& Detail);
  // The fault in the description named Source: "Form description S, line N: Detail".
  EFormDescError(const std::string& Source, int Line, const std::string& Detail);
  int Line;
  std::string Detail;
};

struct TFormValue {
  enum class TKind { Integer, String, Ident, Set, List };
  TKind Kind = TKind::Integer;
  int64_t Int = 0;                 // Integer
  std::string Text;                // String, Ident
  std::vector<TFormValue> Items;   // Set (identifiers), List (scalars)
};

struct TFormProperty {
  std::string Name;
  TFormValue Value;
  int Line = 0;
};

struct TFormObject {
  std::string Name;       // empty for an unnamed component
  std::string ClassName;
  int Line = 0;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;

  const TFormProperty* Find(std::string_view PropertyName) const;
};

// Objects nest at most this deep: every consumer walks the tree recursively, and a damaged
// language file could otherwise nest deep enough to overflow the stack.
inline constexpr int MaxFormNesting = 64;

// Parses a whole description; raises EFormDescError naming the line of the first fault.
TFormObject ParseFormDesc(std::string_view Text);

// The resource name of a form class's description: the class name in upper case.
std::string FormResourceName(std::string_view ClassName);
