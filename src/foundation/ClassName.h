// The class name of an object, as error messages name it ("TMemStream").
#pragma once
#include <string>
#include <typeinfo>

std::string ClassNameOf(const std::type_info& Type);

template <typename T>
std::string ClassNameOf(const T& Object) {
  return ClassNameOf(typeid(Object));
}
