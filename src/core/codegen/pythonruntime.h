// The small Python runtime an exported program carries: number reading and writing, texts, the
// value stack with its frames, chart calls and returns, and the messages and exit status of a run,
// each the same as the interpreter's.
#pragma once

#include <QString>
#include <QStringList>

namespace brenvo {

class PythonRuntime
{
public:
    // The runtime's source text (module level, ends with a line break).
    static QString source();
    // Names the runtime defines at module level; exported variables must not take them.
    static QStringList definedNames();
};

} // namespace brenvo
