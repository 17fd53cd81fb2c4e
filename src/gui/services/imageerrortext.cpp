// Image error texts.
#include "services/imageerrortext.h"

namespace brenvo {

// Maps each reader error to a translatable reason.
QString ImageErrorText::describe(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError:
        return tr("το αρχείο της εικόνας δεν βρέθηκε");
    case QImageReader::DeviceError:
        return tr("το αρχείο της εικόνας δεν διαβάζεται");
    case QImageReader::UnsupportedFormatError:
        return tr("μη υποστηριζόμενος τύπος εικόνας");
    case QImageReader::InvalidDataError:
        return tr("τα δεδομένα της εικόνας είναι κατεστραμμένα");
    // Catches the reader's unknown error and any value not listed above, so the caller gets a
    // non-empty default reason rather than no text.
    default:
        return tr("η εικόνα δεν μπορεί να διαβαστεί");
    }
}

} // namespace brenvo
