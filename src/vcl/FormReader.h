// Building a form from its description (the format is told in FormDesc.h): the classes a
// description may name, and the reader through which each component takes its
// properties. A form is built by NewForm<TMyForm>() (Forms.h), which reads the RCDATA
// resource named by the class name in upper case from the resource module (a language
// file's copy first, the program's own otherwise).
#pragma once
#include <any>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Controls.h"
#include "FormDesc.h"
#include "ShortCuts.h"

// Makes a component of a class a description names.
using TComponentFactory = TComponentPtr<TComponent> (*)();

// Registers a class under its name; the layer's start-up registers its own, modules of the
// program register theirs in their start-up.
void RegisterComponentClass(const std::string& ClassName, TComponentFactory Factory);
template <class T>
void RegisterComponentClass(const std::string& ClassName) {
  RegisterComponentClass(ClassName, [] { return TComponentPtr<TComponent>(MakeComponent<T>().release()); });
}
TComponentFactory FindComponentClass(const std::string& ClassName);
// Forgets every registration (at the layer's shut-down).
void UnregisterComponentClasses();

// The text of a form description resource, or empty when neither the resource module nor
// the program holds one by that name.
std::string LoadFormResource(const std::string& ResourceName);

class TFormReader {
public:
  TFormReader(TForm& Form, std::string Source);
  TForm& Form() { return form_; }

  int32_t Int(const TFormProperty& P);
  bool Bool(const TFormProperty& P);
  std::string String(const TFormProperty& P);
  std::string Ident(const TFormProperty& P);
  // The index of the identifier in Names.
  int Enum(const TFormProperty& P, std::initializer_list<const char*> Names);
  template <class E>
  E Enum(const TFormProperty& P, std::initializer_list<const char*> Names) {
    return static_cast<E>(Enum(P, Names));
  }
  // A set of identifiers from Names as bits (bit i for Names[i]).
  uint32_t Set(const TFormProperty& P, std::initializer_list<const char*> Names);
  TColor Color(const TFormProperty& P);
  TShortCut ShortCut(const TFormProperty& P);
  // One string or a list of them.
  std::vector<std::string> Strings(const TFormProperty& P);
  // Exactly Count integers.
  std::vector<int32_t> Ints(const TFormProperty& P, size_t Count);
  // Font.Name, Font.Height, Font.Size, Font.Style, Font.Color, Font.Charset; false when P
  // is none of them.
  bool FontProperty(TFont& Font, const TFormProperty& P);

  // The handler the form bound under the identifier's name; it must be of type TEvent.
  template <class TEvent>
  TEvent Handler(const TFormProperty& P) {
    const std::any* h = FindHandler(P);
    if (const TEvent* e = std::any_cast<TEvent>(h)) return *e;
    Fail(P, "handler " + Ident(P) + " does not fit " + P.Name);
  }
  // Another component of the form by name, handed to Assign once the whole form is built.
  template <class T>
  void Reference(const TFormProperty& P, std::function<void(T&)> Assign) {
    AddFixup(P, [Assign](TComponent& c) {
      T* t = dynamic_cast<T*>(&c);
      if (t) Assign(*t);
      return t != nullptr;
    });
  }

  [[noreturn]] void Fail(int Line, const std::string& Detail) const;
  [[noreturn]] void Fail(const TFormProperty& P, const std::string& Detail) const;
  [[noreturn]] void UnknownProperty(const TComponent& Component, const TFormProperty& P) const;

  // The build: the root's properties and children go to the form itself.
  void Build(const TFormObject& Root);

private:
  const std::any* FindHandler(const TFormProperty& P);
  void AddFixup(const TFormProperty& P, std::function<bool(TComponent&)> Assign);
  void ReadObject(TComponent& Component, const TFormObject& Object);
  const TFormValue& Scalar(const TFormProperty& P, TFormValue::TKind Kind, const char* What) const;

  struct TFixup {
    std::string Name;
    int Line;
    std::string Property;
    std::function<bool(TComponent&)> Assign;
  };
  TForm& form_;
  std::string source_;
  std::vector<TFixup> fixups_;
  std::vector<TComponent*> built_;
};
