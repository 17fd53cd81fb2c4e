// Keeps the run of an untrusted submission inside its own folder: a chart may open only charts
// of that folder (or its subfolders); an absolute path, a ".." part or a link leading out is
// refused, before anything outside is looked at.
#pragma once

#include <QString>

namespace brenvo {

class SubmissionGuard
{
public:
    // root: the submission's folder (for a single chart, the folder it lies in).
    explicit SubmissionGuard(const QString &root);

    // Whether fileName (as a chart call names it, relative to folder) may be opened; the file
    // to open in *resolved, or the refusal's Greek message in *reason.
    bool allows(const QString &folder, const QString &fileName, QString *resolved, QString *reason) const;
    // Whether an existing file lies inside the root once every link is followed.
    bool isInside(const QString &path) const;

    QString root() const { return m_root; }

    // The message of a refused chart call.
    static QString refusalMessage(const QString &fileName, const QString &why);

private:
    QString m_root; // canonical, without a trailing separator
};

} // namespace brenvo
