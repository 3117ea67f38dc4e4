#include "Registry.h"

#include <cstring>
#include <vector>

#include "ResStrings.h"

void TRegKey::Reset(HKEY NewKey) {
  if (Key) RegCloseKey(Key);
  Key = NewKey;
}

TRegistry::TRegistry(HKEY RootKey, REGSAM Access) : Root(RootKey), Access(Access) {}

bool TRegistry::Open(const std::string& Key, bool CanCreate, REGSAM KeyAccess) {
  CloseKey();
  HKEY k = nullptr;
  const LONG rc = CanCreate ? RegCreateKeyExA(Root, Key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KeyAccess,
                                              nullptr, &k, nullptr)
                            : RegOpenKeyExA(Root, Key.c_str(), 0, KeyAccess, &k);
  if (rc != ERROR_SUCCESS) return false;
  Current.Reset(k);
  Path = Key;
  return true;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) { return Open(Key, CanCreate, Access); }

bool TRegistry::OpenKeyReadOnly(const std::string& Key) { return Open(Key, false, KEY_READ); }

void TRegistry::CloseKey() {
  Current.Reset();
  Path.clear();
}

std::optional<TRegDataType> TRegistry::GetDataType(const std::string& Name) const {
  DWORD type = 0;
  if (!Current || RegQueryValueExA(Current.Get(), Name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
    return std::nullopt;
  switch (type) {
    case REG_SZ: return TRegDataType::rdString;
    case REG_EXPAND_SZ: return TRegDataType::rdExpandString;
    case REG_DWORD: return TRegDataType::rdInteger;
    case REG_BINARY: return TRegDataType::rdBinary;
    default: return TRegDataType::rdUnknown;
  }
}

bool TRegistry::TryReadString(const std::string& Name, std::string& Value) const {
  if (!Current) return false;
  DWORD type = 0, size = 0;
  LONG rc = RegQueryValueExA(Current.Get(), Name.c_str(), nullptr, &type, nullptr, &size);
  std::vector<char> data;
  // The value may grow between asking its size and reading it.
  while (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
    if (type != REG_SZ) return false;
    data.resize(static_cast<size_t>(size) + 1);
    DWORD got = size;
    rc = RegQueryValueExA(Current.Get(), Name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got);
    if (rc == ERROR_SUCCESS && type == REG_SZ) {
      Value.assign(data.data(), strnlen(data.data(), got));
      return true;
    }
    size = got;
  }
  return false;
}

bool TRegistry::TryReadInteger(const std::string& Name, int32_t& Value) const {
  if (!Current) return false;
  DWORD type = 0, data = 0, size = sizeof data;
  if (RegQueryValueExA(Current.Get(), Name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof data)
    return false;
  Value = static_cast<int32_t>(data);
  return true;
}

void TRegistry::WriteData(const std::string& Name, DWORD Type, const void* Data, DWORD Size) {
  // Without an open key nothing is written: never through a stale or a root handle.
  if (!Current ||
      RegSetValueExA(Current.Get(), Name.c_str(), 0, Type, static_cast<const BYTE*>(Data), Size) != ERROR_SUCCESS)
    throw ERegistryException(FormatRes(SRegSetDataFailed, Name));
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value) {
  WriteData(Name, REG_SZ, Value.c_str(), static_cast<DWORD>(Value.size() + 1));
}

void TRegistry::WriteInteger(const std::string& Name, int32_t Value) {
  const DWORD data = static_cast<DWORD>(Value);
  WriteData(Name, REG_DWORD, &data, sizeof data);
}
