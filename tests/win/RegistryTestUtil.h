// Raw registry access for the tests, independent of the code under test.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

// The key the registry tests work under; deleted before and after each test.
inline const char* const TestKey = "Software\\GlimmerantTest";

inline void DeleteKeyTree(HKEY Root, const std::string& Key) { RegDeleteTreeA(Root, Key.c_str()); }

inline void SetRawValue(HKEY Root, const std::string& Key, const std::string& Name, DWORD Type, const void* Data,
                        DWORD Size) {
  HKEY k;
  if (RegCreateKeyExA(Root, Key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS) return;
  RegSetValueExA(k, Name.c_str(), 0, Type, static_cast<const BYTE*>(Data), Size);
  RegCloseKey(k);
}

inline void SetRawString(HKEY Root, const std::string& Key, const std::string& Name, const std::string& Value,
                         DWORD Type = REG_SZ) {
  SetRawValue(Root, Key, Name, Type, Value.c_str(), static_cast<DWORD>(Value.size() + 1));
}

inline void SetRawDword(HKEY Root, const std::string& Key, const std::string& Name, DWORD Value) {
  SetRawValue(Root, Key, Name, REG_DWORD, &Value, sizeof Value);
}

struct TRawValue {
  DWORD Type;
  std::string Data;
};

// The value's type and bytes, or nothing when the key or the value is missing.
inline std::optional<TRawValue> GetRawValue(HKEY Root, const std::string& Key, const std::string& Name) {
  HKEY k;
  if (RegOpenKeyExA(Root, Key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, size = 0;
  std::optional<TRawValue> result;
  if (RegQueryValueExA(k, Name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    std::string data(size, '\0');
    if (RegQueryValueExA(k, Name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
        ERROR_SUCCESS) {
      data.resize(size);
      result = TRawValue{type, data};
    }
  }
  RegCloseKey(k);
  return result;
}

// A REG_SZ value's text without its terminating zero, or nothing.
inline std::optional<std::string> GetRawString(HKEY Root, const std::string& Key, const std::string& Name) {
  auto v = GetRawValue(Root, Key, Name);
  if (!v || v->Type != REG_SZ) return std::nullopt;
  return std::string(v->Data.c_str());
}
