// The start-up and shut-down work of the format modules: each owns one loader object,
// registered with the loader registry while it exists.
#pragma once
#include <memory>

#include "BitmapLoaders.h"

// Creates and registers Loader unless it exists; true when it was created now.
template <typename T>
bool StartLoader(std::unique_ptr<T>& Loader) {
  if (Loader) return false;
  Loader = std::make_unique<T>();
  RegisterBitmapLoader(*Loader);
  return true;
}

// Unregisters and frees Loader, if it exists; true when it did.
template <typename T>
bool StopLoader(std::unique_ptr<T>& Loader) {
  if (!Loader) return false;
  BitmapLoaders().Remove(*Loader);
  Loader.reset();
  return true;
}
