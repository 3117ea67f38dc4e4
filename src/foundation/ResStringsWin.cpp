// Resource strings from the current resource module: the program itself, or the
// language file that replaced it.
#include "ResStringsWin.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<HINSTANCE> ResModule{nullptr};

bool LoadFromModule(int32_t Id, std::string& Text) {
  HINSTANCE module = ResModule.load();
  if (!module) module = GetModuleHandleA(nullptr);
  char buf[4096];
  int n = LoadStringA(module, static_cast<UINT>(Id), buf, sizeof buf);
  if (n <= 0) return false;
  Text.assign(buf, n);
  return true;
}

}  // namespace

void SetResourceModule(HINSTANCE Module) {
  if (Module == GetModuleHandleA(nullptr)) Module = nullptr;
  HINSTANCE old = ResModule.exchange(Module);
  SetResStringProvider(LoadFromModule);
  if (old && old != Module) FreeLibrary(old);
}

HINSTANCE ResourceModule() {
  HINSTANCE module = ResModule.load();
  return module ? module : GetModuleHandleA(nullptr);
}
