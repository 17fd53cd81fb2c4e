// The words of brenvo-grade for people: its usage, the help of each command and its messages,
// Greek, and their translation through the message table of the language files beside the
// program (English with the English files), as the editor's tr() messages are translated.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace brenvo {

class GradeTexts
{
public:
    // Messages of the command line; %1 and %2 are filled in by the caller.
    enum class Message {
        NoCommand,
        UnknownCommand,      // %1 the command
        NeedsValue,          // %1 the option
        UnknownOption,       // %1 the option
        CheckArguments,
        RunArguments,
        JobsValue,
        ShardValue,
        UnknownFormat,       // %1 the format
        ResumeNeeds,
        GradescopeOne,
        CannotWriteStdout,
        ValidateArguments,
        WriteExpectedFolder,
        StudentPackArguments,
        MergeArguments,
        CannotWrite,         // %1 the file
        TapVersion,
        ResumeRegular,
        GithubClassroomOne,
        BundleArguments,
        SimilarArguments,
        MinScoreValue,
    };

    // Loads the message table of the language files in folder, when there are any; without them
    // (or with an empty folder) every text stays Greek.
    explicit GradeTexts(const QString &languageFolder = QString());

    // The Greek text of a message.
    static QString source(Message message);
    // The Greek usage of the whole program.
    static QString usage();
    // The Greek help of one command ("check", "run", ...); empty for an unknown one.
    static QString help(const QString &command);
    // Every Greek text brenvo-grade shows: usage, helps, messages, and the patterns of the
    // messages written where they are printed (for the message table of the language files).
    static QStringList sources();

    // The text in the interface's language: each line found in the message table (a leading
    // "brenvo-grade: " kept as it is), or matched by a pattern of the table with %1, %2, ...
    // standing for any text, which the translation then receives. Lines not in the table stay.
    QString translate(const QString &text) const;

private:
    // A table line with %N: the whole-line pattern it reads as and its translation.
    struct Pattern {
        QRegularExpression match;
        std::vector<int> numbers; // the N of each %N, in the order of the capture groups
        QString translation;
        int literalSize = 0;      // characters outside the %N: longer patterns are tried first
    };
    QString translateLine(const QString &line) const;

    QStringList m_sources;         // source lines of the message table ("_msg.dat")
    QStringList m_translations;    // their translations, in the same order
    std::vector<Pattern> m_patterns;
};

} // namespace brenvo
