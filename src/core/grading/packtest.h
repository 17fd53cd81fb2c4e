// One test of an exercise pack: its input, expected output, points and comparison; or, for a
// test of kind "trace", the pack's chart whose trace table the student predicts.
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
    bool trace = false;    // kind = "trace": graded on a submitted trace table, not on output
    QString traceChart;    // trace: the pack's chart (file name) whose table is expected
    bool traceChangesOnly = true; // trace: the «Μόνο αλλαγές» view (view = "changes"), else «Πλήρης»
    double pointsPerRow = 1; // trace: points for each right row

    // The test's name without its "sample/" or "secret/".
    QString baseName() const { return name.mid(name.indexOf(QLatin1Char('/')) + 1); }
};

} // namespace brenvo
