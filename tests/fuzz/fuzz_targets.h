#pragma once
// The fuzz targets: each takes any bytes, calls one part of the program with
// them and checks what it promises. A fuzzing binary is built around each;
// the unit tests replay the committed inputs through the same functions.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tabrook::fuzz {

int FuzzRecordReader(const uint8_t* data, size_t size);
int FuzzDelimited(const uint8_t* data, size_t size);
int FuzzByteValues(const uint8_t* data, size_t size);
int FuzzReplaceInField(const uint8_t* data, size_t size);
int FuzzPhone(const uint8_t* data, size_t size);
int FuzzDivide(const uint8_t* data, size_t size);
int FuzzSettings(const uint8_t* data, size_t size);
int FuzzItems(const uint8_t* data, size_t size);
int FuzzHelpFile(const uint8_t* data, size_t size);

struct FuzzTarget {
  const char* name;  // also the folder of its inputs under tests/fuzz/
  int (*run)(const uint8_t* data, size_t size);
};

// Every target, by name.
std::span<const FuzzTarget> FuzzTargets();

}  // namespace tabrook::fuzz
