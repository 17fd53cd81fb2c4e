// The run-time window.
#include "userwindows/frmwindow.h"

#include "engine/builtins.h"
#include "engine/engine.h"
#include "engine/enginehost.h"
#include "engine/numbertext.h"
#include "engine/runerror.h"
#include "model/cblock.h"
#include "project/document.h"
#include "project/pathutil.h"
#include "services/imageerrortext.h"
#include "services/ownedwindow.h"
#include "userwindows/controlarrays.h"
#include "windows/objectcommand.h"
#include "userwindows/picturebox.h"
#include "windows/windowdefinition.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

namespace brenvo {

namespace {

// Template place and size of the four arrays, twips (button, text area, picture, text box).
const std::array<QRect, 4> kTemplates = {QRect(0, 0, 1245, 480), QRect(0, 0, 1245, 720), QRect(0, 0, 1020, 945),
                                         QRect(0, 0, 1305, 360)};

const QString kNotAPicture = QStringLiteral("Το αντικείμενο δεν είναι εικόνα");

// A 16-bit whole number from a number of pixels times the scale (ties to even); false (with the
// overflow's description) when it does not fit.
bool scaledNumber(const QString &pixels, double scale, int *out, QString *failure)
{
    // Rounding comes before the range test, so a product of 32767.4 still fits. At 15 twips per
    // pixel, 2184 pixels give 32760 and pass, while 2185 give 32775 and are refused. A product of
    // 2.5 becomes 2.
    const double v = std::nearbyint(NumberText::readLenient(pixels) * scale);
    // NaN compares false with both limits, so it needs the separate isfinite test; without it the
    // cast to int below would be undefined.
    if (!std::isfinite(v) || v < -32768.0 || v > 32767.0) {
        *failure = RunError::make(RunError::kOverflow).description;
        return false;
    }
    *out = int(v);
    return true;
}

// Rounds towards minus infinity, not towards zero: at 15 twips per pixel, 100 twips give 6 and -10
// twips give -1.
QString floorPixels(int twips, double tpp)
{
    return QString::number(qint64(std::floor(twips / tpp)));
}

// The picture file a chart names: the name itself when absolute and present, else the name in
// the chart's folder when present, else none.
QString resolvePicturePath(const QString &name, const QString &baseFolder)
{
    // Without this test an empty name would leave just the base folder below, which exists as a
    // path and would be returned as if it were a picture.
    if (name.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(name) && QFileInfo::exists(name))
        return name;
    // The two parts are joined without a separator, so baseFolder has to end with one. An absolute
    // name that does not exist also falls through to this attempt.
    const QString inBase = baseFolder + name;
    return QFileInfo::exists(inBase) ? inBase : QString();
}

} // namespace

frmWindow::frmWindow(Engine &engine, EngineHost &host, QWidget *owner)
    : QWidget(owner, OwnedWindow::flags()), m_engine(engine), m_host(host)
{
    OwnedWindow::follow(this);
    setObjectName(QStringLiteral("frmWindow")); // the language files name windows by it
    setWindowTitle(QStringLiteral("Window"));
    // Qt applies this limit to later resize() calls too, so sizes written by definition blocks in
    // writeProperty() are held to it as well.
    setMaximumSize(kMaxClientPixels, kMaxClientPixels);
    if (owner)
        setWindowIcon(owner->windowIcon());
}

frmWindow::~frmWindow()
{
    // No events of our own while the widgets go away.
    m_controls.reset();
    // The controls went first: reset() empties the pointer before it deletes, so eventFilter()
    // already sees no controls while the widgets are being destroyed and passes their events on.
    m_gui.reset();
}

// Needs m_controls, so it yields nullptr outside a loaded window. Only buttons are connected to a
// signal here; presses on the other types arrive through eventFilter(). The lambda keeps a raw
// pointer to the control, and the connection ends with its button.
GuiControl *frmWindow::createControl(ControlType type)
{
    if (!m_controls)
        return nullptr;
    UserWindowControl *c = m_controls->create(type);
    if (type == ControlType::Button)
        connect(static_cast<QPushButton *>(c->widget()), &QPushButton::clicked, this, [this, c] { buttonClicked(c); });
    return c;
}

void frmWindow::showMessage(const QString &text)
{
    m_host.showMessage(text);
}

// Gives nullptr in three cases: no window loaded, no object of that name, or an object without a
// control.
QWidget *frmWindow::objectWidget(const QString &name) const
{
    if (!m_gui)
        return nullptr;
    const cGUI_obj *o = m_gui->item(name);
    return o && o->objGUI ? static_cast<UserWindowControl *>(o->objGUI)->widget() : nullptr;
}

// ---- opening, loading, closing ---------------------------------------------------------------

bool frmWindow::openUserWindow(cBlock &block)
{
    // When a window is already loaded the block is ignored, and the existing window is just shown
    // and raised.
    if (!m_windowLoaded)
        loadWindow(block); // the block may be gone afterwards (the on-load flow loads its chart)
    show();
    raise();
    activateWindow();
    return true;
}

void frmWindow::loadWindow(const cBlock &block)
{
    // Copied first: the on-load flow replaces the chart that holds the block.
    const QString sizeText = block.zParam1;
    const QString objectsText = block.zParam2;
    const QString eventsText = block.zParam3;

    // Stays false until the on-load call has returned, which keeps resizeEvent() from starting the
    // on-resize flow while the window is still being set up.
    m_loadDone = false;
    // Noted before the on-load flow can load another chart; resizeEvent() compares it with the
    // current file.
    m_windowFile = m_engine.document().sCurrentFile();
    m_windowLoaded = true;
    m_windowClosingByProgram = false;
    // The control arrays must exist before the objects are loaded, because createControl() returns
    // nullptr without them.
    m_controls = std::make_unique<ControlArrays>(this, m_engine.document().twipsPerPixel(), kTemplates, this);
    m_gui = std::make_unique<GUI_Collection>(this);
    setWindowSize(sizeText);
    m_gui->loadWindowObjects(objectsText, true);
    WindowDefinition::readEventsText(eventsText, &m_funcOnLoad, &m_funcOnResize);
    // Runs last, so that the flow finds the window sized and its objects in place.
    if (!m_funcOnLoad.isEmpty())
        runEventFlow(m_funcOnLoad, QStringLiteral("ONLOAD-NOPARAM"));
    m_loadDone = true;
}

void frmWindow::setWindowSize(const QString &sizeText)
{
    double w = 0;
    double h = 0;
    WindowDefinition::readSizeText(sizeText, &w, &h);
    const double tpp = m_engine.document().twipsPerPixel();
    // A widget's size is its client area; the frame comes on top of it.
    const double most = kMaxClientPixels;
    // Clamping in floating point comes before the conversion, so a huge size cannot overflow the
    // int. At 15 twips per pixel, 6000 twips become 400 pixels; a size of 0 becomes 1 pixel.
    resize(int(std::lround(qBound(1.0, w / tpp, most))), int(std::lround(qBound(1.0, h / tpp, most))));
}

// Clears the state that loadWindow() and showEvent() set up, so the next openUserWindow() builds a
// fresh window. The flow names keep their old text until then, but resizeEvent() ignores them
// while m_windowLoaded is false.
void frmWindow::unloadWindow()
{
    m_windowLoaded = false;
    m_windowShown = false;
    m_loadDone = false;
    m_gui.reset();
    m_controls.reset();
}

void frmWindow::closeUserWindow()
{
    if (!m_windowShown)
        return;
    // Set even when the close is held back by running resize handling, so windowClosingByProgram()
    // still reports the request. closeEvent() reads it to avoid resuming the chart.
    m_windowClosingByProgram = true;
    if (!m_windowResizing)
        close();
}

// Qt's show() and hide() both pass through here, so the ownership is prepared before each showing,
// whichever call caused it.
void frmWindow::setVisible(bool visible)
{
    if (visible)
        OwnedWindow::prepareShow(this);
    QWidget::setVisible(visible);
}

void frmWindow::showEvent(QShowEvent *event)
{
    // Hiding the window does not clear this flag; only unloadWindow() does. closeUserWindow()
    // depends on it to know that there is something to close.
    m_windowShown = true;
    QWidget::showEvent(event);
}

// The on-resize flow starts only if the current chart has the same file name, ignoring case and
// folder, as the one that opened the window. If a flow has loaded a different chart meanwhile, the
// stored flow name belongs to the old one and is not run.
void frmWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    m_windowResizing = true;
    // A resize made by a definition block of the running step starts no flow: the step is not
    // over and would move on from the flow's start block.
    if (m_windowShown && m_windowLoaded && m_loadDone && !m_inObjectCommand && !m_funcOnResize.isEmpty()
        && PathUtil::getFileNamePart(m_windowFile)
                   .compare(PathUtil::getFileNamePart(m_engine.document().sCurrentFile()), Qt::CaseInsensitive)
               == 0)
        runEventFlow(m_funcOnResize, QStringLiteral("ONRESIZE-NOPARAM"));
    // Restores the held state instead of plain false: if holdResizing(true) was called during the
    // flow, the window still counts as resizing after this handler returns.
    m_windowResizing = m_resizeHeld;
}

// Sets both flags, so releasing the hold also ends the resizing state at once, without waiting for
// another resize event.
void frmWindow::holdResizing(bool held)
{
    m_resizeHeld = held;
    m_windowResizing = held;
}

void frmWindow::closeEvent(QCloseEvent *event)
{
    const bool byProgram = m_windowClosingByProgram;
    // Unloading comes before the chart resumes: a following window block must find m_windowLoaded
    // false, or openUserWindow() would show this window again instead of loading its own.
    unloadWindow();
    event->accept();
    if (byProgram || !m_engine.isRunActive())
        return;
    // The student closed the window: the chart goes on after the window block.
    m_engine.resumeFromWindow();
}

// ---- events ----------------------------------------------------------------------------------

void frmWindow::runEventFlow(const QString &flowName, const QString &parameter)
{
    m_engine.runEventFlow(flowName, parameter);
}

// The index alone does not identify an object; the lookup pairs it with the code of the control's
// type. The result is nullptr once the collection has been released.
cGUI_obj *frmWindow::objectOf(const UserWindowControl *control) const
{
    if (!m_gui || !control)
        return nullptr;
    return m_gui->getObjectFromIndex(control->controlIndex(), WindowDefinition::typeCode(control->controlType()));
}

void frmWindow::buttonClicked(UserWindowControl *control)
{
    if (const cGUI_obj *o = objectOf(control))
        runEventFlow(o->sFunction1, QStringLiteral("NO_PARAMETERS"));
}

bool frmWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_controls)
        return QWidget::eventFilter(watched, event);
    // The watched widget may be an inner part of a control, so the control is looked up from it
    // rather than cast.
    UserWindowControl *control = m_controls->controlFor(watched);
    if (!control)
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        const Qt::MouseButton button = me->button();
        if (button != Qt::LeftButton && button != Qt::RightButton)
            return false;
        const cGUI_obj *o = objectOf(control);
        if (!o)
            return false;
        if (control->controlType() == ControlType::Button) {
            if (button == Qt::RightButton) {
                // The name is copied because the flow may unload the window and delete the object
                // with it. The same holds for the copy further down.
                const QString flow = o->sFunction2;
                runEventFlow(flow, QStringLiteral("NO_PARAMETERS"));
            }
            // Running sFunction1 here as well would start the flow twice, since buttonClicked()
            // already answers the click.
            return false; // a left press becomes the button's click
        }
        // Position relative to the object: pixels on a picture, twips on a text box or area.
        const QPoint inControl = static_cast<QWidget *>(watched)->mapTo(control->widget(), me->position().toPoint());
        // A press 10 pixels right and 20 down sends "10,20" for a picture, but "150,300" for a
        // text box at 15 twips per pixel.
        const double scale = control->controlType() == ControlType::Picture ? 1.0 : m_engine.document().twipsPerPixel();
        const QChar dec = m_engine.decimalSeparator();
        const QString position = NumberText::write(inControl.x() * scale, dec) + QLatin1Char(',')
                                 + NumberText::write(inControl.y() * scale, dec);
        const QString flow = button == Qt::LeftButton ? o->sFunction1 : o->sFunction2;
        runEventFlow(flow, position);
        // The press is not consumed, so a text box still gets its focus and cursor.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- object commands -------------------------------------------------------------------------

bool frmWindow::processObjectDefinition(const QString &target, const QString &value)
{
    if (ObjectCommand::isPropertyToProperty(target, value)) {
        showMessage(ObjectCommand::notSupportedMessage());
        return false;
    }
    // Covers the whole command, so a resize() made by writeProperty() does not start the on-resize
    // flow from resizeEvent().
    m_inObjectCommand = true;
    QString failure;
    const bool ok = ObjectCommand::isWrite(target) ? writeProperty(target, value, &failure)
                                                   : readProperty(target, value, &failure);
    m_inObjectCommand = false;
    // The two helpers either show a specific message themselves and leave failure empty, or fill
    // it for the general message here. Each failure is thus reported once.
    if (!failure.isEmpty())
        showMessage(ObjectCommand::generalFailureMessage(target, Builtins::unquote(value), failure));
    return ok;
}

bool frmWindow::readProperty(const QString &target, const QString &value, QString *failure)
{
    const ObjectCommand::Reference ref = ObjectCommand::parse(value);
    const double tpp = m_engine.document().twipsPerPixel();
    QString result;
    // The window's W and H are its outer size in pixels, frame included, matching what
    // writeProperty() accepts. Object measures are stored in twips and converted.
    if (ref.isWindow()) {
        if (ref.property == QLatin1String("W"))
            result = QString::number(frameGeometry().width());
        else if (ref.property == QLatin1String("H"))
            result = QString::number(frameGeometry().height());
        else {
            showMessage(ObjectCommand::readWindowPropertyMessage(target, value));
            return false;
        }
    } else {
        const cGUI_obj *o = m_gui ? m_gui->item(ref.name) : nullptr;
        if (!o) {
            showMessage(ObjectCommand::readNoObjectMessage(target, value, ref.name));
            return false;
        }
        if (ref.property == QLatin1String("TEXT"))
            result = o->sText();
        else if (ref.property == QLatin1String("X"))
            result = floorPixels(o->X(), tpp);
        else if (ref.property == QLatin1String("Y"))
            result = floorPixels(o->Y(), tpp);
        else if (ref.property == QLatin1String("W"))
            result = floorPixels(o->w(), tpp);
        else if (ref.property == QLatin1String("H"))
            result = floorPixels(o->h(), tpp);
        else {
            showMessage(ObjectCommand::readPropertyMessage(target, value));
            return false;
        }
    }
    RunError error;
    if (!m_engine.store().setVar(target, result, &error)) {
        *failure = error.description;
        return false;
    }
    return true;
}

bool frmWindow::writeProperty(const QString &target, const QString &value, QString *failure)
{
    const QString stripped = Builtins::unquote(value);
    RunError error;
    // Quotes come off twice: first from the text in the block, then from the value the store hands
    // back for it.
    const QString s = Builtins::unquote(m_engine.store().ifVarGetValue(stripped, &error));
    if (error.isSet()) {
        *failure = error.description;
        return false;
    }
    const ObjectCommand::Reference ref = ObjectCommand::parse(target);
    const double tpp = m_engine.document().twipsPerPixel();

    if (ref.isWindow()) {
        // Programs give the outer size, but resize() takes the client size. With 16 pixels of
        // frame, a width of 416 sets a client width of 400; anything smaller than the frame ends
        // at 1 pixel.
        const QSize frameExtra = frameGeometry().size() - size();
        int pixels = 0;
        if (ref.property == QLatin1String("W")) {
            if (!scaledNumber(s, 1.0, &pixels, failure))
                return false;
            resize(qMax(1, pixels - frameExtra.width()), height());
        } else if (ref.property == QLatin1String("H")) {
            if (!scaledNumber(s, 1.0, &pixels, failure))
                return false;
            resize(width(), qMax(1, pixels - frameExtra.height()));
        } else {
            showMessage(ObjectCommand::writeWindowPropertyMessage(target, stripped));
            return false;
        }
        return true;
    }

    cGUI_obj *o = m_gui ? m_gui->item(ref.name) : nullptr;
    if (!o) {
        showMessage(ObjectCommand::writeNoObjectMessage(target, stripped, ref.name));
        return false;
    }
    auto *control = static_cast<UserWindowControl *>(o->objGUI);
    // Null for an object without a control and for one that is not a picture, so the picture-only
    // properties below test this single pointer.
    PictureBox *picture = control ? control->picture() : nullptr;
    const QString &p = ref.property;
    if (p == QLatin1String("TEXT")) {
        o->setSText(ObjectCommand::expandLineBreaks(s));
    } else if (p == QLatin1String("IMAGE")) {
        if (control && control->controlType() == ControlType::Button)
            return true; // a button takes a picture and shows nothing of it
        if (!picture) {
            *failure = kNotAPicture;
            return false;
        }
        const QString path = resolvePicturePath(s, m_engine.document().sBaseFolder());
        QImage image;
        // A name that resolves to no file leaves the image null, which clears the box and counts
        // as success. A file that exists but cannot be decoded is a failure, and the old picture
        // stays.
        if (!path.isEmpty()) {
            QImageReader reader(path);
            image = reader.read();
            if (image.isNull()) {
                *failure = QStringLiteral("Μη έγκυρη εικόνα: ") + ImageErrorText::describe(reader.error());
                return false;
            }
        }
        picture->setPicture(image);
    } else if (p == QLatin1String("LINE")) {
        if (!picture) {
            *failure = kNotAPicture;
            return false;
        }
        double c[4];
        for (int i = 0; i < 4; ++i) {
            const QString item = Builtins::getListItem(i, s);
            // A nonzero result means the item was not read. The point is tried first, then the
            // engine's own decimal separator. Nothing is drawn unless all four coordinates are
            // read.
            if (NumberText::readStrict(item, QLatin1Char('.'), c[i]) != 0
                && NumberText::readStrict(item, m_engine.decimalSeparator(), c[i]) != 0) {
                *failure = RunError::make(RunError::kTypeMismatch).description;
                return false;
            }
        }
        picture->drawLine(c[0], c[1], c[2], c[3]);
    } else if (p == QLatin1String("VISIBLE")) {
        // Any text other than TRUE, in either case of letters, hides the object.
        if (control)
            control->setShown(s.toUpper() == QLatin1String("TRUE"));
    } else if (p == QLatin1String("DRAWMODE")) {
        if (!picture) {
            *failure = kNotAPicture;
            return false;
        }
        picture->setInvertMode(s.toUpper() == QLatin1String("INVERT"));
    } else if (p == QLatin1String("X") || p == QLatin1String("Y") || p == QLatin1String("W") || p == QLatin1String("H")) {
        int twips = 0;
        // The range check makes the qint16 casts below lossless. At 15 twips per pixel, 100 pixels
        // are stored as 1500 twips, and readProperty() turns them back into 100.
        if (!scaledNumber(s, tpp, &twips, failure))
            return false;
        if (p == QLatin1String("X"))
            o->setX(qint16(twips));
        else if (p == QLatin1String("Y"))
            o->setY(qint16(twips));
        else if (p == QLatin1String("W"))
            o->setW(qint16(twips));
        else
            o->setH(qint16(twips));
    } else {
        // failure stays empty here, so processObjectDefinition() adds no second message.
        showMessage(ObjectCommand::writePropertyMessage(target, stripped));
        return false;
    }
    return true;
}

} // namespace brenvo
