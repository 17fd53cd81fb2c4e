// Making a stand-alone copy of the program: its executable copied under a new name, a settings
// file beside it naming the start-up chart, and the chart copied into the copy's folder.
#pragma once

#include <QString>

namespace brenvo {

class StandAloneCopy
{
public:
    // The copy's settings file: the target with a trailing ".exe" removed, then ".ini".
    static QString settingsPathFor(const QString &target);
    // The copy's file name as the final message names it (the target's name).
    static QString programFileName(const QString &target);

    // Copies `executable` to `target` (replacing a file of that name, kept executable), writes
    // the settings file ("ASSOCIATE_IF_REQUIRED=NO", "ENGLISH", the chart's file name), copies
    // the compiled Qt translations into the copy's "translations" folder, and copies the chart
    // beside the copy unless it already is that file (compared by identity, not by spelling).
    // Every file is written beside its destination and renamed over it when complete, so no
    // destination is lost on a failure. Steps done before a failure stay done. Returns false
    // with the system's description of the failure in *error; a settings file or translation
    // that cannot be written is not a failure.
    static bool make(const QString &executable, const QString &chart, const QString &target, QString *error);

    // The message shown after a copy was made.
    static QString doneMessage(const QString &target);
};

} // namespace brenvo
