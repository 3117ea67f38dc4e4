// A growable array of fixed-size items that keeps its owner's typed pointer to the items
// up to date, so that the owner indexes them directly. Stream format: the count as a
// little-endian int32, then Count x ItemSize raw bytes.
#pragma once
#include <cstdint>
#include <type_traits>

#include "StreamUtils.h"

class TDynamicList : public TStreamClass {
public:
  // A list without an owner's pointer.
  explicit TDynamicList(int32_t ItemSize) : itemSize_(ItemSize) {}
  // *DataRef follows Data after every change of the capacity.
  template <typename T>
  TDynamicList(int32_t ItemSize, T** DataRef) : itemSize_(ItemSize), dataRef_(DataRef) {
    updateRef_ = [](void* Ref, void* Data) { *static_cast<T**>(Ref) = static_cast<T*>(Data); };
  }
  TDynamicList(const TDynamicList&) = delete;
  TDynamicList& operator=(const TDynamicList&) = delete;
  ~TDynamicList() override;

  // Resizes Data to N items, keeping the contents up to the smaller size; Count is cut
  // to N. A negative N, or more than 2 GiB - 1 bytes, raises EListError.
  void SetCapacity(int32_t N);
  void SetCount(int32_t N);
  // Appends one item, left for the caller to fill, and returns its address.
  void* Add();
  void Delete(int32_t Index);
  virtual void Clear();

  // From a TDynamicList of the same item size: its count and bytes. Another item size raises
  // EListError and leaves this list unchanged.
  void Assign(const TAssignObject& Source) override;
  void SaveToStream(TBaseStream& Stream) override;
  // Refuses a negative count or one whose bytes exceed 2 GiB - 1 before allocating, and
  // grows as the items arrive, so a damaged count cannot claim memory the stream lacks.
  void LoadFromStream(TBaseStream& Stream) override;

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  int32_t ItemSize() const { return itemSize_; }
  void* Data() const { return data_; }

  int32_t Delta = 0;  // growth step of Add; below 1 the capacity doubles

private:
  void Resize(int32_t N);

  int32_t capacity_ = 0;
  int32_t itemSize_;
  void* data_ = nullptr;
  int32_t count_ = 0;
  void* dataRef_ = nullptr;
  void (*updateRef_)(void* Ref, void* Data) = nullptr;
};

// A TDynamicList of T, indexed through its own typed pointer.
template <typename T>
class TTypedList : public TDynamicList {
  static_assert(std::is_trivially_copyable_v<T>, "items are moved and stored as raw bytes");

public:
  TTypedList() : TDynamicList(sizeof(T), &Items) {}
  ~TTypedList() override { Clear(); }  // while Items still exists
  T& operator[](int32_t Index) { return Items[Index]; }
  const T& operator[](int32_t Index) const { return Items[Index]; }
  T& Add(const T& Item) { return *static_cast<T*>(TDynamicList::Add()) = Item; }

  T* Items = nullptr;
};
