// Why an exercise pack was refused: the file, the line in it (0 when the fault is not tied to a
// line) and the reason, in Greek.
#pragma once

#include <QString>

namespace brenvo {

struct PackError {
    QString file;   // path of the faulty file relative to the pack ("pack.toml"), or the pack itself
    int line = 0;   // 1-based line in that file; 0 when there is none
    QString reason; // what is wrong

    // "pack.toml:12: reason", or "file: reason" without a line.
    QString text() const
    {
        QString s = file;
        if (line > 0)
            s += QLatin1Char(':') + QString::number(line);
        return s + QStringLiteral(": ") + reason;
    }
};

} // namespace brenvo
