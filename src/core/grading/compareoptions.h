// How a test's output is compared with the expected one.
#pragma once

#include <QString>

namespace brenvo {

struct CompareOptions {
    enum class Mode {
        Exact,  // byte for byte
        Lines,  // CR LF equals LF, blanks at line ends and empty lines at the end ignored
        Tokens, // blank-separated words
        Number, // words, those that read as numbers equal within the tolerances
        Regex   // the expected text is a pattern matching the whole output
    };
    Mode mode = Mode::Lines;
    bool ignoreCase = false;    // tokens/number: letter case ignored
    bool ignoreAccents = false; // tokens/number: Greek tonos and dialytika dropped, ς equal to σ
    double absTol = 0;          // number: |a-b| <= absTol passes
    double relTol = 0;          // number: |a-b| <= relTol*max(|a|,|b|) passes

    // The mode's name as pack.toml writes it; the mode of a name (false when unknown).
    static QString modeName(Mode mode);
    static bool modeOf(const QString &name, Mode &mode);
};

} // namespace brenvo
