// Record names come from the package, that is from outside: only names that stay below the
// folder they are extracted into are written.
#pragma once
#include <string>

namespace package {

// True for a relative path with "\" (or "/") between non-empty components, none of which is
// "." or "..", ends in a dot or blank, names a device (CON, NUL, AUX, PRN, COM0-9, LPT0-9, with
// or without extension) or holds a control byte, ":" or one of * ? " < > |. Refused: the empty
// name, a leading separator ("\x", "\\server\x") and every drive letter.
bool IsSafeRecordName(const std::string& name);

}  // namespace package
