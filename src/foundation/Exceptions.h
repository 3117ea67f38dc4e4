// The program's error classes: one root with a message; every failure is one of these.
#pragma once
#include <exception>
#include <string>

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

#define GLIM_EXCEPTION(Name, Base)                   \
  class Name : public Base {                         \
  public:                                            \
    explicit Name(std::string message) : Base(std::move(message)) {} \
  }

GLIM_EXCEPTION(EInOutError, Exception);
GLIM_EXCEPTION(EStreamCreate, Exception);
GLIM_EXCEPTION(EStreamError, Exception);
GLIM_EXCEPTION(EListError, Exception);
GLIM_EXCEPTION(EConvertError, Exception);
GLIM_EXCEPTION(EOutOfMemory, Exception);
// Floating-point errors. Traps stay masked; code that must report them checks and throws.
GLIM_EXCEPTION(EMathError, Exception);
GLIM_EXCEPTION(EInvalidOp, EMathError);
GLIM_EXCEPTION(EZeroDivide, EMathError);
GLIM_EXCEPTION(EOverflow, EMathError);

// Throw the floating-point errors with their standard texts.
[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();
