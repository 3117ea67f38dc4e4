// Root of the objects that lists hold by pointer and may own (a string list's item objects,
// the formula evaluator's symbols): owners free them through the virtual destructor.
#pragma once

class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};
