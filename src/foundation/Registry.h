// A small registry wrapper: one root, at most one open key (owned), typed values. Only
// REG_SZ counts as a string and only REG_DWORD as an integer. Windows tree only.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "Exceptions.h"

GLIM_EXCEPTION(ERegistryException, Exception);

// Owns one open HKEY; predefined root keys are never held here.
class TRegKey {
public:
  TRegKey() = default;
  explicit TRegKey(HKEY Key) : Key(Key) {}
  TRegKey(TRegKey&& Other) noexcept : Key(Other.Release()) {}
  TRegKey& operator=(TRegKey&& Other) noexcept {
    Reset(Other.Release());
    return *this;
  }
  ~TRegKey() { Reset(); }

  HKEY Get() const { return Key; }
  explicit operator bool() const { return Key != nullptr; }
  HKEY Release() {
    HKEY k = Key;
    Key = nullptr;
    return k;
  }
  void Reset(HKEY NewKey = nullptr);

private:
  HKEY Key = nullptr;
};

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry {
public:
  explicit TRegistry(HKEY RootKey = HKEY_CURRENT_USER, REGSAM Access = KEY_READ | KEY_WRITE);
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return Root; }
  // Opens Key (a path under the root, "a\b\c") in place of the current key, creating the
  // missing keys when CanCreate. On failure no key is open and the result is false.
  bool OpenKey(const std::string& Key, bool CanCreate);
  // The same with read access only, never creating.
  bool OpenKeyReadOnly(const std::string& Key);
  void CloseKey();
  bool HasCurrentKey() const { return static_cast<bool>(Current); }
  const std::string& CurrentPath() const { return Path; }

  // The type of value Name ("" is the key's default value); none when it is missing or no
  // key is open.
  std::optional<TRegDataType> GetDataType(const std::string& Name) const;
  bool ValueExists(const std::string& Name) const { return GetDataType(Name).has_value(); }
  // False, Value unchanged, unless Name exists as REG_SZ (the text up to its first NUL).
  bool TryReadString(const std::string& Name, std::string& Value) const;
  // False, Value unchanged, unless Name exists as REG_DWORD.
  bool TryReadInteger(const std::string& Name, int32_t& Value) const;
  // Failures, also with no key open, raise ERegistryException "Failed to set data for '%s'".
  void WriteString(const std::string& Name, const std::string& Value);
  void WriteInteger(const std::string& Name, int32_t Value);

private:
  bool Open(const std::string& Key, bool CanCreate, REGSAM KeyAccess);
  void WriteData(const std::string& Name, DWORD Type, const void* Data, DWORD Size);

  HKEY Root;
  REGSAM Access;
  TRegKey Current;
  std::string Path;
};
