#include "ResStrings.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace {

struct TResEntry {
  int32_t Id;
  const char* Text;
};

// Sorted by id by the generator.
constexpr TResEntry BuiltIn[] = {
#include "ResStringTable.inc"
};

std::atomic<TResStringProvider> Provider{nullptr};

}  // namespace

void SetResStringProvider(TResStringProvider P) { Provider.store(P); }

std::string BuiltInResString(int32_t Id) {
  auto it = std::lower_bound(std::begin(BuiltIn), std::end(BuiltIn), Id,
                             [](const TResEntry& e, int32_t id) { return e.Id < id; });
  return it != std::end(BuiltIn) && it->Id == Id ? std::string(it->Text) : std::string();
}

std::string LoadResString(int32_t Id) {
  std::string text;
  if (TResStringProvider p = Provider.load(); p && p(Id, text)) return text;
  return BuiltInResString(Id);
}
