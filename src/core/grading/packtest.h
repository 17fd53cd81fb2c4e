// One test of an exercise pack: its input, expected output, points and comparison.
#pragma once

#include "grading/compareoptions.h"

#include <QString>

namespace brenvo {

struct PackTest {
    QString name;          // "sample/NAME" or "secret/NAME"
    bool secret = false;   // from tests/secret (teacher only)
    QString input;         // console input, UTF-8 decoded
    QString expected;      // expected console output (a pattern in regex mode)
    bool hasExpected = false; // the .out file exists
    double points = 1;     // points when it passes
    QString hint;          // shown to the student instead of the expected output (may be empty)
    CompareOptions compare; // the pack's comparison with this test's overrides
};

} // namespace brenvo
