// UTF-8 sequences: where a well-formed one ends, and how much of a malformed
// one a single replacement character stands for.
#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// The length (1 to 4) of the well-formed UTF-8 sequence that `text` starts
// with, or 0 when it starts with none (or is empty). Well-formed means the
// shortest form, no surrogate and nothing above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text);

// How many bytes at the start of `text` make its maximal subpart: the
// longest start of a well-formed sequence, and at least one byte. When
// `text` starts with a well-formed sequence that is its length; when it does
// not, these bytes are what one replacement character stands for before
// reading goes on. 0 for empty text.
std::size_t Utf8MaximalSubpart(std::string_view text);

}  // namespace text
