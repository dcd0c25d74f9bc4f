#pragma once
// The run of a literal translation: the whole list file, byte by byte, into
// the work file, in blocks of 2048 bytes, through the processing frame.

#include "convert/translate_pairs.h"
#include "lists/processing_frame.h"

namespace tabrook {

// The run in which every occurrence of a pair's search bytes becomes its
// replacement bytes; CR, LF and Ctrl-Z are bytes like the others and
// nothing is added. The progress window counts the bytes done.
RunPlan LiteralTranslationPlan(const TranslatePairs& pairs);
// That run on the screen.
RunOutcome RunLiteralTranslation(const TranslatePairs& pairs);

}  // namespace tabrook
