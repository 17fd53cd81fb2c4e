// Auto-connect feedback.
#include "editor/autoconnectfeedback.h"

#include "editor/blocklabels.h"
#include "editor/chartscene.h"
#include "editor/linehighlightitem.h"
#include "project/document.h"

#include <QCoreApplication>
#include <QStatusBar>
#include <QTimer>

namespace brenvo {

namespace {

// The fourth value, 170 of 255, is the alpha, so the line stays visible through the stroke laid
// over it.
const QColor kFlashColour(0, 170, 255, 170);
constexpr int kBlinkMs = 150;

// A block as the student sees it: its caption, or the name of its kind when it shows none.
QString shownName(const cBlock &block)
{
    const QString caption = block.sCaption().simplified();
    return caption.isEmpty() ? BlockLabels::kindLabel(block.zAction) : caption;
}

} // namespace

AutoConnectFeedback::AutoConnectFeedback(ChartScene &scene, Document &doc, QStatusBar &bar, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
    , m_doc(doc)
    , m_bar(bar)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(kBlinkMs);
    connect(m_timer, &QTimer::timeout, this, &AutoConnectFeedback::blink);
    // Whatever changes the chart next (an undo of the line above all) ends the flash.
    connect(&doc, &Document::historyChanged, this, [this] {
        // Both numbers are compared with those stored by lineMade, so a signal that leaves the
        // history where it stood then does not cut the flash short. An undo lowers the index and
        // ends it at once.
        if (m_doc.history().index() != m_historyIndex || m_doc.history().count() != m_historyCount)
            stop();
    });
}

AutoConnectFeedback::~AutoConnectFeedback()
{
    // The scene may have deleted the item already. The QPointer is then null and the delete does
    // nothing; otherwise deleting the item also takes it out of its scene.
    delete m_flash.data();
}

QString AutoConnectFeedback::message(const cBlock &source, const cBlock &target, const QString &caption)
{
    QString text = QCoreApplication::translate("frmMain", "Σύνδεση: ") + shownName(source) + QStringLiteral(" → ")
                 + shownName(target);
    if (!caption.isEmpty())
        text += QStringLiteral(" (") + caption + QLatin1Char(')');
    return text;
}

int AutoConnectFeedback::flashingElement() const
{
    // The timer must be checked too, because stop() leaves m_element as it was.
    return (m_flash && m_timer->isActive()) ? m_element : 0;
}

void AutoConnectFeedback::lineMade(const cLine *line)
{
    if (!line)
        return;
    const Block_Collection &blocks = m_doc.theBlockCollection;
    const cBlock *source = blocks.item(line->sFrom());
    const cBlock *target = blocks.item(line->sTo());
    if (!source || !target)
        return;
    m_bar.showMessage(message(*source, *target, line->sCaption()), kMessageMs);
    // One item serves every flash. It is made on first use, and again if the scene has deleted it
    // meanwhile.
    if (!m_flash) {
        m_flash = new LineHighlightItem(kFlashColour);
        m_scene.addItem(m_flash);
    }
    // The element index is kept instead of the pointer, because the line may be deleted before the
    // next tick; blink() searches for it again.
    m_element = line->elementIndex();
    m_flash->showOver(line);
    // 900 / 150 gives 6. The stroke starts visible, five ticks toggle it, and the sixth brings the
    // count to 0 and stops it after about 900 ms.
    m_blinks = kFlashMs / kBlinkMs;
    m_historyIndex = m_doc.history().index();
    m_historyCount = m_doc.history().count();
    // Starting a running timer restarts its interval, so a second line made during a flash gets
    // its full time.
    m_timer->start();
}

void AutoConnectFeedback::blink()
{
    const cLine *line = nullptr;
    for (const cLine *l : m_doc.theLineCollection.lines()) {
        if (l->elementIndex() == m_element) {
            line = l;
            break;
        }
    }
    if (!m_flash || !line || --m_blinks <= 0) {
        stop();
        return;
    }
    if (m_flash->isVisible())
        m_flash->setVisible(false);
    else
        m_flash->showOver(line);
}

void AutoConnectFeedback::stop()
{
    m_timer->stop();
    m_blinks = 0;
    if (m_flash)
        m_flash->setVisible(false);
}

} // namespace brenvo
