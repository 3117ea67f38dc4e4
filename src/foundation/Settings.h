// The program's settings: values of one registry key under HKEY_CURRENT_USER, read with a
// default that stands in for a missing value or one of the wrong type. Windows only.
#pragma once
#ifdef _WIN32
#include <cstdint>
#include <memory>
#include <string>

class TRegistry;

class TProgramSetup {
public:
  // Opens Key, creating it when missing. When that fails no key is held: reads give their
  // defaults and writes raise ERegistryException.
  explicit TProgramSetup(const std::string& Key);
  ~TProgramSetup();
  TProgramSetup(const TProgramSetup&) = delete;
  TProgramSetup& operator=(const TProgramSetup&) = delete;

  void WriteString(const std::string& Name, const std::string& Value);
  void WriteInteger(const std::string& Name, int32_t Value);
  // Stored as the integer 1 or 0.
  void WriteBool(const std::string& Name, bool Value);

  // True and Value set only for a REG_SZ value (integers and Booleans: REG_DWORD, and a
  // Boolean is any non-zero integer); otherwise false with Value unchanged.
  bool TryReadString(const std::string& Name, std::string& Value) const;
  bool TryReadInteger(const std::string& Name, int32_t& Value) const;
  bool TryReadBool(const std::string& Name, bool& Value) const;
  std::string ReadString(const std::string& Name, const std::string& Default) const;
  int32_t ReadInteger(const std::string& Name, int32_t Default) const;
  bool ReadBool(const std::string& Name, bool Default) const;

  const std::string Key;

private:
  std::unique_ptr<TRegistry> Registry;
};

// The program's one settings object; empty until CreateProgramSetup.
extern std::unique_ptr<TProgramSetup> ProgramSetup;
// Frees the current ProgramSetup, if any, and makes a new one on Key.
TProgramSetup& CreateProgramSetup(const std::string& Key);
// Shut-down work of the module: frees ProgramSetup.
void DoneSettings();
#endif
