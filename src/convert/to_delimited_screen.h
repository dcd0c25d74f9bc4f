#pragma once
// The fixed-to-delimited conversion screen: the user marks on a ruler under
// a sample record where each field starts and ends, chooses how fields are
// quoted, and converts the current list.

namespace tabrook {

// The operation of the CONVERSION menu's "Fixed to Delimited" choice.
void ConvertFixed();

}  // namespace tabrook
