#include "Exceptions.h"

#include "ResStrings.h"

void RaiseInvalidOp() { throw EInvalidOp(LoadResString(SInvalidOp)); }
void RaiseZeroDivide() { throw EZeroDivide(LoadResString(SZeroDivide)); }
void RaiseOverflow() { throw EOverflow(LoadResString(SOverflow)); }
