// File error texts.
#include "project/fileerrortext.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace brenvo {

namespace {

// The error numbers whose reason the user can act on, in the order they are recognised in an
// error text.
const int kKnownErrors[] = {ENOSPC, EACCES, EPERM, EROFS, ENOENT, ENOTDIR, EISDIR, ENAMETOOLONG, EIO,
                            EMFILE, ENFILE, EFBIG, EBUSY, ETXTBSY, ELOOP, EEXIST,
#ifdef EDQUOT
                            EDQUOT,
#endif
};

} // namespace

// Several numbers share one text where the user would act the same way. The empty result for an
// unknown number tells describe to try its next source, so a number added to kKnownErrors needs a
// case here as well, or its match would give an empty reason.
QString FileErrorText::forErrno(int errnum)
{
    switch (errnum) {
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform defines EDQUOT, hence the same guard here as in the list above.
    case EDQUOT:
#endif
        return tr("δεν υπάρχει ελεύθερος χώρος στο δίσκο");
    case EACCES:
    case EPERM:
    case EROFS:
        return tr("δεν υπάρχει άδεια πρόσβασης");
    case ENOENT:
        return tr("το αρχείο ή ο φάκελος δεν υπάρχει");
    case ENOTDIR:
        return tr("μέρος της διαδρομής δεν είναι φάκελος");
    case EISDIR:
        return tr("η διαδρομή είναι φάκελος");
    case ENAMETOOLONG:
        return tr("το όνομα του αρχείου είναι πολύ μεγάλο");
    case EIO:
        return tr("σφάλμα του δίσκου κατά την ανάγνωση ή την εγγραφή");
    case EMFILE:
    case ENFILE:
        return tr("υπάρχουν πάρα πολλά ανοιχτά αρχεία");
    case EFBIG:
        return tr("το αρχείο είναι πολύ μεγάλο");
    case EBUSY:
    case ETXTBSY:
        return tr("το αρχείο χρησιμοποιείται");
    case ELOOP:
        return tr("η διαδρομή έχει πάρα πολλούς συνδέσμους");
    case EEXIST:
        return tr("το αρχείο υπάρχει ήδη");
    default:
        return QString();
    }
}

// The last resort of describe. The default branch also takes NoError and kinds without a text of
// their own, so a caller gets a sentence whatever the device reports.
QString FileErrorText::forKind(QFileDevice::FileError kind)
{
    switch (kind) {
    case QFileDevice::ReadError:
        return tr("το αρχείο δεν διαβάζεται");
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return tr("το αρχείο δεν γράφτηκε");
    case QFileDevice::OpenError:
        return tr("το αρχείο δεν ανοίγει");
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        return tr("το αρχείο δεν αντικαταστάθηκε");
    default:
        return tr("η εργασία με το αρχείο απέτυχε");
    }
}

// Tries the most exact source first. A savedErrno of 0 has no text and falls through to the folder
// check, but a known number left over from some earlier call would win over everything below, so
// the caller must save errno at once.
QString FileErrorText::describe(const QFileDevice &file, int savedErrno)
{
    QString reason = forErrno(savedErrno);
    if (!reason.isEmpty())
        return reason;
    // Refused before any system call (Qt does not write over a folder).
    if (!file.fileName().isEmpty() && QFileInfo(file.fileName()).isDir())
        return forErrno(EISDIR);
    // Qt puts the system's text for the error number into its own text.
    const QString qtText = file.errorString();
    // The first match in list order decides. On an English Linux system a text containing
    // "Permission denied" matches EACCES and comes back as the access text. The isEmpty test
    // matters because contains() is true for an empty string.
    for (const int e : kKnownErrors) {
        const QString systemText = QString::fromLocal8Bit(std::strerror(e));
        if (!systemText.isEmpty() && qtText.contains(systemText, Qt::CaseInsensitive))
            return forErrno(e);
    }
    return forKind(file.error());
}

} // namespace brenvo
