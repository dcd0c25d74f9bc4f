#include "lists/record_sample.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <string_view>

#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "lists/operation_screen.h"
#include "lists/record_reader.h"
#include "screen/primitives.h"

namespace tabrook {

namespace {

struct Sample {
  std::unique_ptr<RecordReader> reader;
  std::string path;
  std::string record;
  int number = 0;
  // Offsets of the records seen so far; -1 where none is known yet.
  std::array<int64_t, kSampleLimit> starts{};
  // The reader stands right behind the sample record, so the next record
  // comes without repositioning.
  bool in_step = false;
};

Sample& TheSample() {
  static Sample sample;
  return sample;
}

// Reports a failed read or open; the reader is then of no use until it
// has been placed again.
void ReportFailure(Sample& s, const FileStatus& status) {
  s.in_step = false;
  ReportFileError(status);
}

// Reopens the list and moves past `offset` bytes, so that the next record
// read is the one starting there.
bool PlaceAt(Sample& s, int64_t offset) {
  RecordReader& reader = *s.reader;
  FileStatus st = reader.Open(s.path);
  if (!st.ok()) {
    ReportFailure(s, st);
    return false;
  }
  const size_t block = DefaultBlockBytes();
  while (offset > 0) {
    const std::string_view bytes = reader.Peek(size_t(std::min<int64_t>(offset, int64_t(block))));
    if (bytes.empty()) {
      // The list is shorter than before: the record is gone.
      ReportFailure(
          s, reader.status().ok() ? FileFailure(EIO, FileCall::kRead, s.path) : reader.status());
      return false;
    }
    reader.Skip(bytes.size());
    offset -= int64_t(bytes.size());
  }
  return true;
}

// Reads the record at the reader's place as sample `number`.
bool ReadAs(Sample& s, int number) {
  RecordReader& reader = *s.reader;
  const bool more = reader.MoreRecords();
  if (!reader.status().ok()) {
    ReportFailure(s, reader.status());
    return false;
  }
  if (!more) return false;
  const int64_t start = reader.position();
  std::string_view record;
  if (!reader.ReadRecord(record)) {
    ReportFailure(s, reader.status());
    return false;
  }
  s.record.assign(record);
  s.number = number;
  s.starts[size_t(number - 1)] = start;
  s.in_step = true;
  return true;
}

}  // namespace

bool OpenSample() {
  Sample& s = TheSample();
  CloseSample();
  s.reader = std::make_unique<RecordReader>();
  s.path = ListFileName();
  s.starts.fill(-1);
  FileStatus st = s.reader->Open(s.path);
  if (!st.ok()) {
    s.reader.reset();
    ReportFileError(st);
    return false;
  }
  s.number = 1;
  s.starts[0] = 0;
  s.in_step = true;
  if (!ReadAs(s, 1)) {
    if (!s.reader->status().ok()) {  // already reported
      CloseSample();
      return false;
    }
    s.record.clear();  // an empty list
  }
  return true;
}

bool SamplePrior() {
  Sample& s = TheSample();
  if (!s.reader || s.number <= 1) {
    ErrorBuzz();
    return false;
  }
  s.in_step = false;
  if (!PlaceAt(s, s.starts[size_t(s.number - 2)])) return false;
  if (ReadAs(s, s.number - 1)) return true;
  if (s.reader->status().ok()) ErrorBuzz();  // the list has changed under the screen
  return false;
}

bool SampleNext() {
  Sample& s = TheSample();
  if (!s.reader || s.number >= kSampleLimit) {
    ErrorBuzz();
    return false;
  }
  if (!s.in_step) {
    // Back behind the current sample after a failure left the reader astray.
    std::string_view skipped;
    if (!PlaceAt(s, s.starts[size_t(s.number - 1)])) return false;
    if (!s.reader->ReadRecord(skipped)) {
      ReportFailure(s, s.reader->status());
      return false;
    }
    s.in_step = true;
  }
  if (ReadAs(s, s.number + 1)) return true;
  if (s.reader->status().ok()) ErrorBuzz();  // the list has no more records
  return false;
}

void CloseSample() {
  Sample& s = TheSample();
  if (s.reader) s.reader->Close();
  s.reader.reset();
  s.record.clear();
  s.number = 0;
  s.in_step = false;
}

bool SampleIsOpen() {
  return TheSample().reader != nullptr;
}
const std::string& SampleRecord() {
  return TheSample().record;
}
int SampleNumber() {
  return TheSample().number;
}

int64_t SamplePosition(int number) {
  const Sample& s = TheSample();
  if (!s.reader || number < 1 || number > kSampleLimit) return -1;
  return s.starts[size_t(number - 1)];
}

std::string SampleLabel(int number) {
  std::string label = "\xB4 Record:     \xC3";
  const std::string digits = SignedDecimal(number);
  label.replace(9, std::min(digits.size(), size_t(5)), digits, 0, 5);
  return label;
}

void ShowSampleLabel(int row, int col) {
  PrintAt(SampleLabel(SampleNumber()), row, col, WindowText);
}

}  // namespace tabrook
