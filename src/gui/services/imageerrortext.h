// Why a picture file could not be loaded, in the language of the interface (Greek unless the
// language files give other texts) instead of Qt's English ("Unsupported image format").
#pragma once

#include <QCoreApplication>
#include <QImageReader>
#include <QString>

namespace brenvo {

class ImageErrorText
{
    Q_DECLARE_TR_FUNCTIONS(ImageErrorText) // texts go through the language files' message table
public:
    // The reason for a reader's error.
    static QString describe(QImageReader::ImageReaderError error);
};

} // namespace brenvo
