// The names results use for test statuses.
#pragma once

#include "grading/teststatus.h"

#include <QString>

namespace brenvo {

class TestStatusName
{
public:
    // "pass", "wrong-output", ...
    static QString of(TestStatus status);
    // The status of a name; false when unknown.
    static bool parse(const QString &name, TestStatus &status);
    // A short Greek description for reports.
    static QString greek(TestStatus status);
};

} // namespace brenvo
