// Localisation.
#include "services/localisation.h"

#include "shell/messagetranslator.h"
#include "services/windowtranslator.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>

namespace brenvo {

namespace {

// Chooses the source of translations once in setUp(), then translates windows as they appear. An
// application-wide event filter passes each shown top-level window to translate(), which marks it
// with this property so that later shows skip it. Windows shown before setUp() are not caught at
// that show.
const char *const kTranslated = "brenvoTranslated"; // marks a window object already translated

void errorBox(const QString &text)
{
    QMessageBox::critical(nullptr, QStringLiteral("Brenvo"), text);
}

} // namespace

Localisation::Localisation(QObject *parent, CLang::ErrorBox box)
    : QObject(parent)
    , m_lang(box ? std::move(box) : CLang::ErrorBox(errorBox))
{
}

Localisation::~Localisation()
{
    // The application object may already be gone when this destructor runs.
    if (qApp)
        qApp->removeEventFilter(this);
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator);
    if (m_messages)
        QCoreApplication::removeTranslator(m_messages);
}

void Localisation::setUp(const QString &folder)
{
    m_lang.setUp(folder);
    // A language file supplies the message texts itself; Qt's own Greek catalogue is loaded only
    // without one.
    if (m_lang.languageFileExists()) {
        m_messages = new MessageTranslator(m_lang, this);
        QCoreApplication::installTranslator(m_messages);
    } else {
        auto *translator = new QTranslator(this);
        if (translator->load(QStringLiteral("brenvo_qt_el"), QDir(folder).filePath(QStringLiteral("translations")))) {
            QCoreApplication::installTranslator(translator);
            m_qtTranslator = translator;
        } else {
            delete translator;
        }
    }
    qApp->installEventFilter(this);
}

void Localisation::translate(QWidget *window)
{
    if (!window || window->objectName().isEmpty() || window->property(kTranslated).toBool())
        return;
    // Set even when there is no language file, so each named window is handled once.
    window->setProperty(kTranslated, true);
    if (!m_lang.languageFileExists())
        return;
    WindowTranslator target(window);
    m_lang.translateWindow(target);
    QEvent changed(QEvent::LanguageChange);
    // Delivered at once, so the window can react to its new texts before this returns; the event
    // may therefore live on the stack.
    QCoreApplication::sendEvent(window, &changed);
}

bool Localisation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow())
            translate(w);
    }
    // The base filter returns false, so the Show event still reaches the window.
    return QObject::eventFilter(watched, event);
}

} // namespace brenvo
