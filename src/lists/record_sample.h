#pragma once
// The sample record of an operation screen: a record of the current list
// shown as an example while the user sets the operation up, stepped
// through the first records of the list with F7 and F8. Only the records
// shown are read, so the screen comes up at once on a list of any size;
// the start of each record seen is kept, so going back reads from there.
//
// There is one sample at a time. The list stays open while it is up.

#include <cstdint>
#include <string>

namespace tabrook {

// The last record that the samples reach.
inline constexpr int kSampleLimit = 100;

// Opens the current list and reads record 1 as the sample (an empty list
// gives an empty sample). False when the list cannot be read: the message
// box has told the user why, and no sample is open.
bool OpenSample();
// The previous record; at record 1 ErrorBuzz, and nothing changes.
bool SamplePrior();
// The next record; at the list's last record or at record kSampleLimit
// ErrorBuzz, and nothing changes. True when the sample changed.
bool SampleNext();
// Closes the list; the sample is gone.
void CloseSample();

bool SampleIsOpen();
// The sample record as read (no CR-LF).
const std::string& SampleRecord();
// Its number in the list: 1 to kSampleLimit, 0 with no sample open.
int SampleNumber();
// The byte offset in the list at which record `number` starts (0 for record
// 1), for the records seen so far; -1 for others.
int64_t SamplePosition(int number);

// "\xB4 Record:     \xC3" with the number written over it from its tenth
// character, as the lower border of a window shows it.
std::string SampleLabel(int number);
// The label of the current sample at that place, in WindowText.
void ShowSampleLabel(int row = 24, int col = 14);

}  // namespace tabrook
