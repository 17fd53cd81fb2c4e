// What every result of one grading shares: the pack and the names of its tests and checks, for
// formats that write them once (CSV header, HTML columns).
#pragma once

#include <QString>
#include <QStringList>

namespace brenvo {

class ExercisePack;
struct SubmissionResult;

struct ResultHeader {
    QString packId;
    QString packSha256;
    QString packTitle;
    QStringList tests;   // test names in order
    QStringList checks;  // check rules in order

    static ResultHeader of(const ExercisePack &pack);
    // From a result (when the pack is not at hand, as in merge).
    static ResultHeader of(const SubmissionResult &result);
};

} // namespace brenvo
