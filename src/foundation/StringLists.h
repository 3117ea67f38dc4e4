// The program's own string list and its owning variant, the base of the formula
// evaluator's symbol table. Two decided differences from a general-purpose sorted list:
// sorted searching compares case-sensitively by byte values ("B" < "a", "ab" < "abc"),
// and the list reports no changes to anybody.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Strings.h"

// Policy for equal strings in a sorted list.
enum TDuplicates : uint8_t { dupIgnore = 0, dupAccept = 1, dupError = 2 };

class TOpenStringList;
using TStringListSortCompare = int32_t (*)(TOpenStringList& List, int32_t Index1, int32_t Index2);

// The ordinal comparison of sorted lists: the difference of the first differing bytes
// (unsigned), else the difference of the lengths.
int32_t CompareStringsOrdinal(std::string_view S1, std::string_view S2);
// CompareStringsOrdinal of the strings of items Index1 and Index2; the default sort order.
int32_t CompareItems(TOpenStringList& List, int32_t Index1, int32_t Index2);

// Items are strings with an object pointer that this class does not own. Index errors
// raise EListError "List index out of bounds (%d)". A new list is unsorted, dupIgnore,
// empty, with capacity 0; the capacity grows by 4 up to 8, by 16 up to 64, then by a
// quarter (0, 4, 8, 12, 28, 44, 60, 76, 95, ...).
class TOpenStringList : public TStrings {
public:
  TOpenStringList() = default;
  ~TOpenStringList() override = default;

  std::string Get(int32_t Index) const override;
  int32_t GetCapacity() const override;
  int32_t GetCount() const override;
  TObject* GetObject(int32_t Index) const override;
  // Not allowed on a sorted list.
  void Put(int32_t Index, const std::string& S) override;
  // Replaces the object; the old one is neither freed nor returned.
  void PutObject(int32_t Index, TObject* Obj) override;
  // Below the count raises "List capacity out of bounds (%d)".
  void SetCapacity(int32_t NewCapacity) override;
  // Sorted: the place Find gives, with the Duplicates policy for a string already there
  // (dupIgnore returns the existing index and adds nothing).
  int32_t Add(const std::string& S) override;
  // Clearing a non-empty list also frees its array (capacity 0); an empty one is left
  // as it is.
  void Clear() override;
  void Delete(int32_t Index) override;
  // Swaps strings and objects; allowed on a sorted list, which is not re-sorted.
  void Exchange(int32_t Index1, int32_t Index2) override;
  // Sorted: binary search, case-sensitive. Unsorted: the general linear search, which is
  // case-insensitive.
  int32_t IndexOf(const std::string& S) const override;
  // Not allowed on a sorted list; Index may be Count (append).
  void Insert(int32_t Index, const std::string& S) override;

  // Growing adds empty items without objects; shrinking deletes from the end, one by one
  // through Delete. A negative count raises "List count out of bounds (%d)".
  virtual void SetCount(int32_t NewCount);
  // Binary search of a sorted list. True when found. Index is the found item (the first of
  // several equal ones under dupAccept) or where S would be inserted.
  virtual bool Find(std::string_view S, int32_t& Index) const;
  virtual void Sort();
  // Sorts an unsorted list of more than one item; a list marked sorted is left alone.
  virtual void CustomSort(TStringListSortCompare Compare);

  bool GetSorted() const { return Sorted; }
  // Turning it on sorts the list first.
  void SetSorted(bool Value);
  TDuplicates Duplicates = dupIgnore;

protected:
  void InsertItem(int32_t Index, const std::string& S);
  void ExchangeItems(int32_t Index1, int32_t Index2);

private:
  struct TStringItem {
    std::string String;
    TObject* Object = nullptr;
  };
  friend int32_t CompareItems(TOpenStringList& List, int32_t Index1, int32_t Index2);

  void CheckIndex(int32_t Index) const;
  void Grow();
  void QuickSort(int32_t L, int32_t R, TStringListSortCompare Compare);

  std::vector<TStringItem> Items;  // Items.size() is the count
  int32_t Capacity = 0;
  bool Sorted = false;
};

// Owns the objects of its items (TObject, freed through its virtual destructor): deleting
// an item, clearing the list and destroying it free them. PutObject frees nothing: the old
// object is the caller's business.
class TStringObjectList : public TOpenStringList {
public:
  TStringObjectList() = default;
  ~TStringObjectList() override;
  void Clear() override;
  void Delete(int32_t Index) override;
};
