// Names of the comparison modes.
#include "grading/compareoptions.h"

namespace brenvo {

namespace {

// Translates comparison modes to their names in pack.toml and back. Both directions search the
// same table, so a new mode needs one row here to be known to both.
struct ModeName {
    CompareOptions::Mode mode;
    const char *name;
};

const ModeName kModes[] = {
    {CompareOptions::Mode::Exact, "exact"},   {CompareOptions::Mode::Lines, "lines"},
    {CompareOptions::Mode::Tokens, "tokens"}, {CompareOptions::Mode::Number, "number"},
    {CompareOptions::Mode::Regex, "regex"},
};

} // namespace

QString CompareOptions::modeName(Mode mode)
{
    for (const ModeName &m : kModes)
        if (m.mode == mode)
            return QString::fromLatin1(m.name);
    return QString();
}

bool CompareOptions::modeOf(const QString &name, Mode &mode)
{
    // Names match exactly, letter case included; for an unknown name mode keeps its earlier value.
    for (const ModeName &m : kModes)
        if (name == QLatin1String(m.name)) {
            mode = m.mode;
            return true;
        }
    return false;
}

} // namespace brenvo
