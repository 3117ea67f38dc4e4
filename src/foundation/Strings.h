// The abstract string list: an indexed sequence of strings, each with an optional object
// pointer. Subclasses store the items and override the primitives; the general operations
// (text, name=value access, loading and saving, adding a list, searching by name or object)
// work on any subclass through them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Object.h"

class TBaseStream;

class TStrings {
public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;
  virtual ~TStrings() = default;

  // Primitives. Get, GetCount, Clear, Delete and Insert are what a subclass must provide;
  // the others have general versions built on those.
  virtual std::string Get(int32_t Index) const = 0;
  virtual int32_t GetCount() const = 0;
  // Base: no objects are kept (nullptr; PutObject ignores the object).
  virtual TObject* GetObject(int32_t Index) const;
  virtual void PutObject(int32_t Index, TObject* Obj);
  // Base: Delete and InsertObject at Index, keeping the object.
  virtual void Put(int32_t Index, const std::string& S);
  // Base: the capacity is the count and setting it does nothing.
  virtual int32_t GetCapacity() const;
  virtual void SetCapacity(int32_t NewCapacity);
  // Returns the index that S got. Base: Insert at the end.
  virtual int32_t Add(const std::string& S);
  // Add, then PutObject at the index that Add returned.
  virtual int32_t AddObject(const std::string& S, TObject* Obj);
  virtual void Clear() = 0;
  virtual void Delete(int32_t Index) = 0;
  // Base: swaps strings and objects through Get/Put and GetObject/PutObject.
  virtual void Exchange(int32_t Index1, int32_t Index2);
  // Base: the first item equal to S under CompareStrings, or -1.
  virtual int32_t IndexOf(const std::string& S) const;
  virtual void Insert(int32_t Index, const std::string& S) = 0;
  void InsertObject(int32_t Index, const std::string& S, TObject* Obj);

  // The first item whose text before its first "=" equals Name (CompareStrings), or -1.
  int32_t IndexOfName(const std::string& Name) const;
  int32_t IndexOfObject(const TObject* Obj) const;
  // The text before the item's first "=", empty when it has none.
  std::string GetName(int32_t Index) const;
  // The text after the first "=" of the item named Name; empty when there is none.
  std::string GetValue(const std::string& Name) const;
  // Replaces the item named Name by Name=Value, adds it when missing, and deletes it when
  // Value is empty.
  void SetValue(const std::string& Name, const std::string& Value);

  // Adds every item of Strings (string and object), as one batch.
  void AddStrings(const TStrings& Strings);
  // Clear, then AddStrings.
  void Assign(const TStrings& Source);

  // Every item followed by CR LF.
  std::string GetText() const;
  // Clears the list and adds the lines of Text; a line ends at CR, LF or CR LF, and a last
  // line without an end counts.
  void SetText(std::string_view Text);
  // Reads what is left of Stream as text (bytes of the ANSI code page, no conversion).
  void LoadFromStream(TBaseStream& Stream);
  void SaveToStream(TBaseStream& Stream) const;
  // Through a buffered file stream.
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

  // Brackets a batch of changes; subclasses that show the list (list boxes) redraw once.
  // Nests; SetUpdateState is called on the outermost pair only and must not throw.
  void BeginUpdate();
  void EndUpdate();

protected:
  virtual void SetUpdateState(bool Updating);
  // The comparison of IndexOf and IndexOfName: case-insensitive in the ANSI code page
  // (Windows-1252 letters fold to lower case), then byte order.
  virtual int32_t CompareStrings(std::string_view S1, std::string_view S2) const;
  // Raises EListError with the resource string MessageId formatted with Data.
  [[noreturn]] static void Error(int32_t MessageId, int32_t Data);

private:
  int32_t UpdateCount = 0;
};

// Brackets a batch of changes to a list for the lifetime of the object.
class TStringsUpdate {
public:
  explicit TStringsUpdate(TStrings& List) : List(List) { List.BeginUpdate(); }
  ~TStringsUpdate() { List.EndUpdate(); }
  TStringsUpdate(const TStringsUpdate&) = delete;
  TStringsUpdate& operator=(const TStringsUpdate&) = delete;

private:
  TStrings& List;
};
