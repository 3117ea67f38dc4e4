#include "Registry.h"
#include "Settings.h"

std::unique_ptr<TProgramSetup> ProgramSetup;

TProgramSetup::TProgramSetup(const std::string& Key)
    : Key(Key), Registry(std::make_unique<TRegistry>(HKEY_CURRENT_USER, KEY_READ | KEY_WRITE)) {
  Registry->OpenKey(Key, true);  // a failure leaves no key open, which reads and writes respect
}

TProgramSetup::~TProgramSetup() = default;

void TProgramSetup::WriteString(const std::string& Name, const std::string& Value) {
  Registry->WriteString(Name, Value);
}

void TProgramSetup::WriteInteger(const std::string& Name, int32_t Value) { Registry->WriteInteger(Name, Value); }

void TProgramSetup::WriteBool(const std::string& Name, bool Value) { Registry->WriteInteger(Name, Value ? 1 : 0); }

bool TProgramSetup::TryReadString(const std::string& Name, std::string& Value) const {
  return Registry->TryReadString(Name, Value);
}

bool TProgramSetup::TryReadInteger(const std::string& Name, int32_t& Value) const {
  return Registry->TryReadInteger(Name, Value);
}

bool TProgramSetup::TryReadBool(const std::string& Name, bool& Value) const {
  int32_t i;
  if (!Registry->TryReadInteger(Name, i)) return false;
  Value = i != 0;
  return true;
}

std::string TProgramSetup::ReadString(const std::string& Name, const std::string& Default) const {
  std::string value = Default;
  TryReadString(Name, value);
  return value;
}

int32_t TProgramSetup::ReadInteger(const std::string& Name, int32_t Default) const {
  int32_t value = Default;
  TryReadInteger(Name, value);
  return value;
}

bool TProgramSetup::ReadBool(const std::string& Name, bool Default) const {
  bool value = Default;
  TryReadBool(Name, value);
  return value;
}

TProgramSetup& CreateProgramSetup(const std::string& Key) {
  ProgramSetup.reset();
  ProgramSetup = std::make_unique<TProgramSetup>(Key);
  return *ProgramSetup;
}

void DoneSettings() { ProgramSetup.reset(); }
