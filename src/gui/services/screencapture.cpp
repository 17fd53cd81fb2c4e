// Screen capture.
#include "services/screencapture.h"

#include "engine/runlog.h"
#include "project/privatefile.h"
#include "services/frm_mbox.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace brenvo {

namespace {

// Characters that no common file system accepts in a name (the capture may be copied to a
// memory stick later), control characters included.
bool unfitForFileName(QChar c)
{
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    return c.unicode() < 0x20 || c.unicode() == 0x7f || bad.contains(c);
}

} // namespace

QString ScreenCapture::captureName(const QString &caption, const QString &computerName, const QDateTime &now,
                                   const QLocale &locale)
{
    const QString head = caption == QLatin1String("frmMain") ? QStringLiteral("Brenvo") : caption;
    QString name = RunLog::makeStampedName(head, computerName, now, locale);
    for (QChar &c : name) {
        if (unfitForFileName(c))
            c = QLatin1Char('_');
    }
    return name;
}

QString ScreenCapture::capturePath(const QString &caption, const QDateTime &now)
{
    return RunLog::GetTempDir() + captureName(caption, RunLog::GetComputerName(), now) + QStringLiteral(".bmp");
}

QString ScreenCapture::saveSnapshot(QWidget &window, RunLog &log)
{
    const QString path = capturePath(window.windowTitle(), QDateTime::currentDateTime());

    // Whatever the screen shows in the window's outer rectangle, overlapping windows included.
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    QImage image;
    if (screen) {
        const QRect area = window.frameGeometry().normalized();
        const QRect onScreen = area.translated(-screen->geometry().topLeft());
        image = screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height()).toImage();
    }

    QString saved;
    if (image.isNull()) {
        frm_mBox::showMessage(
            QCoreApplication::translate("ScreenCapture", "Η καταγραφή της οθόνης δεν είναι δυνατή σε αυτό το σύστημα."));
    } else {
        if (QClipboard *clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setImage(image);
        }
        window.raise();
        window.activateWindow();
        // Encoded in memory and written as a new private file: the capture shows whatever covers
        // the window, and a link planted at its predictable name must not be followed.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "BMP"))
            saved = PrivateFile::createNew(path, bytes);
        if (saved.isEmpty())
            frm_mBox::showMessage(QCoreApplication::translate("ScreenCapture", "Το στιγμιότυπο δεν αποθηκεύτηκε στο αρχείο: ") + path);
    }
    log.writeLog(QStringLiteral("Καταγραφή στιγμιοτύπου"));
    return saved;
}

} // namespace brenvo
