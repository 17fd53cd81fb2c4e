// Keeps the run of an untrusted submission to its own charts. A folder submission's charts are
// the charts of its folder; a single chart calls nothing but itself; both may call the charts the
// pack gives every student. Every chart is checked as the very file that will be opened: the path
// with every link resolved, compared by device and inode, never by how a call spells its name.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace brenvo {

class SubmissionGuard
{
public:
    // The charts a pack gives every student: the folder that holds a copy of each, and their
    // file names.
    struct Given {
        QString folder;
        QStringList names;
    };

    // A folder submission: root is its folder.
    explicit SubmissionGuard(const QString &root, const Given &given = Given());
    // A single-chart submission.
    static SubmissionGuard forFile(const QString &chart, const Given &given = Given());

    // Whether the chart fileName (as a call or a return names it) may be opened: the file to
    // open (every link resolved) in *resolved, or the refusal's Greek message in *reason.
    bool allows(const QString &fileName, QString *resolved, QString *reason) const;
    // Whether the main chart at path is the submission's own: the file to open in *resolved
    // (path itself when it does not exist: the reader then says so), or the refusal in *reason.
    bool allowsMain(const QString &path, QString *resolved, QString *reason) const;

    // The largest chart file of a submission that is read; a larger one is refused unread.
    static constexpr qint64 kMaxChartBytes = 4 * 1024 * 1024;

    // The message of a refused chart call.
    static QString refusalMessage(const QString &fileName, const QString &why);
    // The message of a chart file larger than kMaxChartBytes.
    static QString tooLargeMessage(const QString &fileName);

private:
    SubmissionGuard() = default;

    // What stat says of a file once every link is resolved.
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;      // bytes
        bool regular = false; // a regular file (not a folder, device or FIFO)
        bool operator==(const Identity &o) const { return device == o.device && inode == o.inode; }
    };
    // The file at path with every link resolved, and its identity; false when it does not exist.
    static bool resolve(const QString &path, QString *canonical, Identity *id);
    // Whether the resolved path lies in the root folder: one of the folders above it is the root.
    bool insideRoot(const QString &canonical) const;
    // The given chart a name calls (its path in the given folder), or empty.
    QString givenChart(const QString &fileName) const;
    // Whether the file at canonical (with identity id) is one of the submission's own charts.
    bool ownChart(const QString &canonical, const Identity &id) const;

    bool m_singleFile = false;  // a single-chart submission
    QString m_root;             // the folder submission's folder, links resolved
    Identity m_rootId;          // its identity
    bool m_rootValid = false;   // the root exists
    Identity m_fileId;          // the single chart's identity
    bool m_fileValid = false;   // the single chart exists
    QStringList m_ownNames;     // the single chart's file names (as given and links resolved)
    QString m_filePath;         // the single chart, links resolved
    Given m_given;              // the pack's charts for every student
};

} // namespace brenvo
