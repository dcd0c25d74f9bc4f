#pragma once
// The delimited-to-fixed conversion screen: the user gives every field of
// the list a width beside the fields of a sample record, or lets AutoSize
// measure them, and converts the current list to fixed-length records.

namespace tabrook {

// The operation of the CONVERSION menu's "Delimited to Fixed" choice.
void ConvertDelimited();

}  // namespace tabrook
