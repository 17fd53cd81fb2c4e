// The longest text a run may make. Every value is a text, and a chart that doubles a text at
// every step would otherwise take all the memory of the machine (and the editor with its unsaved
// work) with it; a text that would grow beyond the limit raises run-time error 14 instead.
#pragma once

#include <QtGlobal>

namespace brenvo {

struct TextLimit {
    // 2^24 characters: 32 MiB as UTF-16, far beyond any lesson's needs.
    static constexpr qsizetype kMaxLength = qsizetype(1) << 24;

    // Whether a text of this many characters may be made.
    static constexpr bool fits(qsizetype length) { return length >= 0 && length <= kMaxLength; }
};

} // namespace brenvo
