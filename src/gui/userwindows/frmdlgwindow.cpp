// The window designer.
#include "userwindows/frmdlgwindow.h"

#include "userwindows/controlarrays.h"
#include "userwindows/frmwindow.h"
#include "userwindows/picturebox.h"
#include "windows/objectcommand.h"
#include "userwindows/sizehandle.h"
#include "userwindows/userwindowcontrol.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>
#include <utility>

namespace brenvo {

namespace {

// Initial client size of the dialog, twips.
constexpr int kClientWidth = 7215;
constexpr int kClientHeight = 5130;
// A shrink of at most this much (twips) is left alone.
constexpr int kShrinkTolerance = 30;

// Where a new object of each kind appears, and its size (button, text area, picture, text box).
const std::array<QRect, 4> kTemplates = {QRect(705, 600, 1245, 480), QRect(1950, 1380, 1590, 660),
                                         QRect(2580, 240, 1020, 945), QRect(450, 1290, 1305, 360)};
// These tables and kAddTypes share the index that cmdAdd_Click receives, so entry i must describe
// the same kind of object in each; reorder them together.
const char *const kAddCaptions[4] = {"Button", "Text Area", "Picture", "Text Box"};
const char *const kProposedNames[4] = {"Button", "TextArea", "Picture", "TextBox"};
const ControlType kAddTypes[4] = {ControlType::Button, ControlType::TextArea, ControlType::Picture, ControlType::TextBox};

// Under the default rounding mode nearbyint takes a tie to the even neighbour, so 2.5 gives 2 and
// 3.5 gives 4. px() uses lround instead, where a tie goes away from zero.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast to 16 bits would turn it
// into -25536 and throw a dragged object to the other side.
qint16 clamp16(int v)
{
    return qint16(qBound(-32768, v, 32767));
}

} // namespace

// Runs in a fixed order: buildLayout() creates m_area, which ControlArrays needs, and
// createControl() needs m_controls once m_gui starts adding objects. A scale of zero or less is
// replaced by 15, since px() divides by it.
frmDlgWindow::frmDlgWindow(QWidget *owner, double twipsPerPixel)
    : QDialog(owner), m_tpp(twipsPerPixel > 0 ? twipsPerPixel : 15.0)
{
    setObjectName(QStringLiteral("frmDlgWindow")); // the language files name windows and controls by it
    setWindowTitle(QStringLiteral("Σχεδίαση Φόρμας"));
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint) & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                                                    | Qt::WindowContextHelpButtonHint));
    if (owner)
        setWindowIcon(owner->windowIcon());
    buildLayout();
    m_controls = std::make_unique<ControlArrays>(m_area, m_tpp, kTemplates, this);
    m_gui = std::make_unique<GUI_Collection>(this);
    m_messageBox = [this](const QString &text) { QMessageBox::information(this, windowTitle(), text); };
}

// The objects in m_gui point at controls through objGUI, so they go before m_controls. Both go
// while the child widgets still exist, because the QWidget base destructor deletes those only
// after this body has run.
frmDlgWindow::~frmDlgWindow()
{
    m_gui.reset();
    m_controls.reset();
}

int frmDlgWindow::px(double twips) const
{
    return int(std::lround(twips / m_tpp));
}

// Each of the four values is rounded by itself, so the right edge can differ by a pixel from px(x
// + w): at 15 twips per pixel, x = 8 and w = 8 give 1 + 1 = 2, while px(16) is 1.
QRect frmDlgWindow::pxRect(int x, int y, int w, int h) const
{
    return QRect(px(x), px(y), px(w), px(h));
}

// Places everything in twips through pxRect() and ends by recording the edge distances that
// relayout() works from. A widget moved here needs its distance at the end changed to match, or
// the first relayout puts it back at the old place.
void frmDlgWindow::buildLayout()
{
    m_picWin = new QFrame(this);
    m_picWin->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_picWin->setLineWidth(2);
    m_picWin->setGeometry(pxRect(60, 120, WindowDefinition::kNewWidth, WindowDefinition::kNewHeight));
    m_area = new QWidget(m_picWin);
    m_area->setGeometry(m_picWin->contentsRect());

    m_fraProperties = new QGroupBox(QStringLiteral(" Properties "), this);
    m_fraProperties->setGeometry(pxRect(4545, 165, 2475, 1890));
    auto *lblName = new QLabel(QStringLiteral("Name: "), m_fraProperties);
    lblName->setGeometry(pxRect(120, 300, 2235, 240));
    m_txtName = new QLineEdit(m_fraProperties);
    m_txtName->setGeometry(pxRect(120, 540, 2235, 345));
    auto *lblCaption = new QLabel(QStringLiteral("Caption: "), m_fraProperties);
    lblCaption->setGeometry(pxRect(120, 1020, 2235, 240));
    m_txtCaption = new QLineEdit(m_fraProperties);
    m_txtCaption->setGeometry(pxRect(120, 1260, 2235, 345));

    m_fraEvents = new QGroupBox(QStringLiteral(" Events "), this);
    m_fraEvents->setGeometry(pxRect(4560, 2100, 2520, 1575));
    auto *lblLeft = new QLabel(QStringLiteral("Left Click:"), m_fraEvents);
    lblLeft->setGeometry(pxRect(120, 300, 2280, 240));
    m_cmbFunction1 = new QComboBox(m_fraEvents);
    m_cmbFunction1->setGeometry(pxRect(120, 540, 2280, 345));
    auto *lblRight = new QLabel(QStringLiteral("Right Click:"), m_fraEvents);
    lblRight->setGeometry(pxRect(120, 930, 2280, 240));
    m_cmbFunction2 = new QComboBox(m_fraEvents);
    m_cmbFunction2->setGeometry(pxRect(120, 1170, 2280, 345));

    m_fraToolbar = new QGroupBox(this);
    m_fraToolbar->setGeometry(pxRect(90, 3750, 5580, 1260));
    for (int i = 0; i < 4; ++i) {
        m_cmdAdd[size_t(i)] = new QPushButton(QString::fromLatin1(kAddCaptions[i]), m_fraToolbar);
        m_cmdAdd[size_t(i)]->setGeometry(pxRect(120 + i * 1080, 180, 1035, 405));
        connect(m_cmdAdd[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdAdd_Click(i); });
    }
    m_cmdDelete = new QPushButton(QStringLiteral("Delete"), m_fraToolbar);
    m_cmdDelete->setGeometry(pxRect(4440, 180, 1020, 405));
    m_lblLoad = new QLabel(QStringLiteral("On Load:"), m_fraToolbar);
    m_lblLoad->setGeometry(pxRect(120, 750, 780, 300));
    m_cmbFuncOnLoad = new QComboBox(m_fraToolbar);
    m_cmbFuncOnLoad->setGeometry(pxRect(900, 690, 1800, 345));
    m_lblResize = new QLabel(QStringLiteral("On Resize:"), m_fraToolbar);
    m_lblResize->setGeometry(pxRect(2820, 750, 900, 300));
    m_cmbFuncOnResize = new QComboBox(m_fraToolbar);
    m_cmbFuncOnResize->setGeometry(pxRect(3720, 690, 1740, 345));
    // Needs both labels and both boxes already placed, because it compares each label's width with
    // its text and shifts the box from its present geometry.
    fitFlowLabels();
    m_cmdJavaTest = new QPushButton(QStringLiteral("Java Test"), m_fraToolbar);
    m_cmdJavaTest->setGeometry(pxRect(4440, 690, 1020, 345));
    // This button covers the right part of the On Resize box (4440 to 5460 twips, inside 3720 to
    // 5460), so the two are not meant to be seen together; it starts hidden.
    m_cmdJavaTest->hide();

    m_okMark = new QFrame(this);
    m_okMark->setStyleSheet(QStringLiteral("border: 2px solid blue;"));
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    QFont bold = m_cmdOK->font();
    bold.setBold(true);
    m_cmdOK->setFont(bold);
    m_cmdOK->setGeometry(pxRect(5835, 4515, 1185, 465));
    m_cmdOK->setDefault(true);
    m_okMark->setGeometry(m_cmdOK->geometry().adjusted(-px(105), -px(105), px(105), px(105)));
    // The frame is larger than the button on every side, so it has to lie below it in the stacking
    // order to leave the button visible and clickable.
    m_okMark->lower();

    m_picWin->setObjectName(QStringLiteral("picWin"));
    m_fraProperties->setObjectName(QStringLiteral("fraProperties"));
    m_fraEvents->setObjectName(QStringLiteral("fraEvents"));
    m_fraToolbar->setObjectName(QStringLiteral("fraToolbar"));
    lblName->setObjectName(QStringLiteral("lblName"));
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblLeft->setObjectName(QStringLiteral("lblLeft"));
    lblRight->setObjectName(QStringLiteral("lblRight"));
    m_lblLoad->setObjectName(QStringLiteral("lblLoad"));
    m_lblResize->setObjectName(QStringLiteral("lblResize"));
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtCaption->setObjectName(QStringLiteral("txtCaption"));
    m_cmbFunction1->setObjectName(QStringLiteral("cmbFunction1"));
    m_cmbFunction2->setObjectName(QStringLiteral("cmbFunction2"));
    m_cmbFuncOnLoad->setObjectName(QStringLiteral("cmbFuncOnLoad"));
    m_cmbFuncOnResize->setObjectName(QStringLiteral("cmbFuncOnResize"));
    m_cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    m_cmdJavaTest->setObjectName(QStringLiteral("cmdJavaTest"));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // The four add buttons share one object name, and the "index" property is what tells them
    // apart.
    for (int i = 0; i < 4; ++i) {
        m_cmdAdd[size_t(i)]->setObjectName(QStringLiteral("cmdAdd"));
        m_cmdAdd[size_t(i)]->setProperty("index", i);
    }
    // Editable boxes accept a flow name that is not in the list, and NoInsert keeps Enter from
    // adding the typed text to the list.
    for (QComboBox *c : {m_cmbFunction1, m_cmbFunction2, m_cmbFuncOnLoad, m_cmbFuncOnResize}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    for (int i = 0; i < 8; ++i) {
        m_handles[size_t(i)] = new SizeHandle(i, m_area);
        m_handles[size_t(i)]->resize(px(kHandle), px(kHandle));
        // Mouse events on a handle reach eventFilter() of this dialog, which does the sizing.
        m_handles[size_t(i)]->installEventFilter(this);
    }

    connect(m_cmdDelete, &QPushButton::clicked, this, &frmDlgWindow::cmdDelete_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(false); });
    connect(m_cmdJavaTest, &QPushButton::clicked, this, [this] { cmdOK_Click(true); });
    // The four property slots write each change straight into the selected object, so there is no
    // apply step. m_live is false while code fills the boxes, which keeps such fills from being
    // written back as if typed.
    connect(m_txtName, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (m_live && m_selected)
            m_selected->sID = t;
    });
    connect(m_txtCaption, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (m_live && m_selected)
            m_selected->setSText(ObjectCommand::expandLineBreaks(t));
    });
    connect(m_cmbFunction1, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (m_live && m_selected)
            m_selected->sFunction1 = t;
    });
    connect(m_cmbFunction2, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (m_live && m_selected)
            m_selected->sFunction2 = t;
    });

    // Distances to the right and bottom edges, measured on the initial layout.
    m_initialWidth = kClientWidth;
    m_initialHeight = kClientHeight;
    // Distances come from the twip constants, not from the widgets, so pixel rounding does not
    // creep in. For moved widgets they run from the left or top side to the far edge of the
    // dialog: OK gets 7215 - 5835 = 1380, so a dialog 9000 wide puts it at 7620.
    m_picRight = kClientWidth - WindowDefinition::kNewWidth;
    m_picBottom = kClientHeight - WindowDefinition::kNewHeight;
    m_propRight = kClientWidth - 4545;
    m_eventRight = kClientWidth - 4560;
    m_okRight = kClientWidth - 5835;
    m_okBottom = kClientHeight - 4515;
    m_toolbarBottom = kClientHeight - 3750;
    m_suppressLayout = true;
    resize(px(kClientWidth), px(kClientHeight));
    m_suppressLayout = false;
    // Set last: until now resizeEvent() must not call relayout(), which would work with distances
    // still at zero.
    m_layoutBuilt = true;
}

// The size is read back from whole pixels, so it can differ slightly from the one loaded: at 15
// twips per pixel, 4000 becomes 267 pixels and returns as 4005.
int frmDlgWindow::designWidth() const
{
    return roundEven(m_picWin->width() * m_tpp);
}

int frmDlgWindow::designHeight() const
{
    return roundEven(m_picWin->height() * m_tpp);
}

void frmDlgWindow::setWindowPARAMS(const QString &sSIZE, const QString &sWIN_EVENTS)
{
    double w = 0;
    double h = 0;
    WindowDefinition::readSizeText(sSIZE, &w, &h);
    // The design area is the run-time window's client area, bounded as that is.
    const double most = frmWindow::kMaxClientPixels * m_tpp;
    // The size is bounded in twips first, then held to at least one pixel, so zero or negative
    // input still leaves a valid frame.
    m_picWin->resize(qMax(1, px(qBound(0.0, w, most))), qMax(1, px(qBound(0.0, h, most))));
    m_area->setGeometry(m_picWin->contentsRect());
    // A relayout after the width alone would refit m_picWin to the old dialog height, and the
    // height step below would then read that wrong value. So the first resize is silent.
    m_suppressLayout = true;
    resize(m_picWin->width() + px(m_picRight), height());
    m_suppressLayout = false;
    resize(width(), m_picWin->height() + px(m_picBottom));
    // Called directly because a hidden dialog gets its resize event only when it is shown, and an
    // unchanged size brings none.
    relayout();
    QString onLoad;
    QString onResize;
    WindowDefinition::readEventsText(sWIN_EVENTS, &onLoad, &onResize);
    m_cmbFuncOnLoad->setEditText(onLoad);
    m_cmbFuncOnResize->setEditText(onResize);
}

void frmDlgWindow::loadObjects(const QString &objectsText)
{
    m_gui->loadWindowObjects(objectsText, false);
}

void frmDlgWindow::setKnownNames(const QStringList &names)
{
    for (QComboBox *c : {m_cmbFunction1, m_cmbFunction2, m_cmbFuncOnLoad, m_cmbFuncOnResize}) {
        // Clearing and refilling a box changes its edit text. With m_live on, that would overwrite
        // the selected object's flows, so writing back is paused, the text is put back, and the
        // earlier state of m_live is restored.
        const bool live = m_live;
        m_live = false;
        const QString text = c->currentText();
        c->clear();
        c->addItems(names);
        c->setEditText(text);
        m_live = live;
    }
}

GuiControl *frmDlgWindow::createControl(ControlType type)
{
    UserWindowControl *control = m_controls->create(type);
    // An empty picture is invisible on the window's face: in the designer its outline shows
    // where it is, so that it can be found and moved.
    if (control && control->picture())
        control->picture()->setOutlineWhenEmpty(true);
    return control;
}

void frmDlgWindow::showMessage(const QString &text)
{
    // Messages from the object collection take the same route as the dialog's own, so a replaced
    // message box receives both.
    m_messageBox(text);
}

QWidget *frmDlgWindow::objectWidget(const cGUI_obj *o) const
{
    // The downcast relies on each objGUI coming from createControl(), which hands out
    // UserWindowControl objects. A null object or one without a control gives null.
    return o && o->objGUI ? static_cast<UserWindowControl *>(o->objGUI)->widget() : nullptr;
}

// ---- adding, selecting, deleting -------------------------------------------------------------

void frmDlgWindow::cmdAdd_Click(int index)
{
    const ControlType type = kAddTypes[index];
    // The number is the count taken before the new object is added, and the name is only a
    // proposal: the user may change it, and uniqueness is checked on OK.
    const QString name = QString::fromLatin1(kProposedNames[index]) + QString::number(m_controls->count(type));
    cGUI_obj *o = m_gui->Add(name, WindowDefinition::typeCode(type), QString());
    // When Add yields no object, the earlier selection stays as it was.
    if (o)
        select(o);
}

void frmDlgWindow::cmdDelete_Click()
{
    if (!m_selected)
        return;
    // Deleting only marks the object. It stays in m_gui with its control hidden, and the checks
    // and definition() pass over it through isDeleted(), so any new loop over the objects must do
    // the same.
    m_selected->sID = cGUI_obj::deletedName();
    if (m_selected->objGUI)
        m_selected->objGUI->setShown(false);
    showHandles(false);
    // Nothing is selected any more: editing the boxes must not bring the object back.
    m_selected = nullptr;
    m_live = false;
    m_txtName->clear();
    m_txtCaption->clear();
    m_cmbFunction1->setEditText(QString());
    m_cmbFunction2->setEditText(QString());
    m_live = true;
}

// Needs a real object: showProperties() and placeHandles() both return at once on null, which
// would leave the old texts and handles on screen. Both callers test for null first.
void frmDlgWindow::select(cGUI_obj *o)
{
    m_selected = o;
    showProperties();
    placeHandles();
}

void frmDlgWindow::showProperties()
{
    if (!m_selected)
        return;
    // m_selected is already the new object here, so without this the fills would be written back
    // into it, and the caption would go through expandLineBreaks() a second time.
    m_live = false;
    m_txtName->setText(m_selected->sID);
    QString caption = m_selected->sText();
    // The line edit holds a single line, so each line break is shown as the two characters \n; the
    // caption slot expands them again when the user edits the text.
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    m_txtCaption->setText(caption);
    m_cmbFunction1->setEditText(m_selected->sFunction1);
    m_cmbFunction2->setEditText(m_selected->sFunction2);
    m_live = true;
}

void frmDlgWindow::placeHandles()
{
    if (!m_selected)
        return;
    const double x = m_selected->X();
    const double y = m_selected->Y();
    const double w = m_selected->w();
    const double h = m_selected->h();
    const double a = kHandle;
    // Handles run clockwise from the top left corner: 0, 2, 4 and 6 are corners, 1 and 5 the top
    // and bottom middles, 3 and 7 the right and left middles. All sit just outside the object. For
    // one at 705, 600 sized 1245 by 480, handle 0 is at 595, 490 and handle 4 at 1950, 1080.
    // dragHandle() depends on this numbering.
    const double pos[8][2] = {
        {x - a, y - a},         {w / 2 + x - a / 2, y - a}, {x + w, y - a},         {x + w, h / 2 + y - a / 2},
        {x + w, y + h},         {w / 2 + x - a / 2, y + h}, {x - a, y + h},         {x - a, h / 2 + y - a / 2},
    };
    for (int i = 0; i < 8; ++i) {
        // The twip positions are kept because the pixel ones are too coarse to drag from: 595
        // twips is shown at pixel 40, which would read back as 600. A middle position such as
        // 1272.5 rounds to 1272.
        m_handlePos[size_t(2 * i)] = roundEven(pos[i][0]);
        m_handlePos[size_t(2 * i + 1)] = roundEven(pos[i][1]);
        m_handles[size_t(i)]->move(px(m_handlePos[size_t(2 * i)]), px(m_handlePos[size_t(2 * i + 1)]));
        // Handles are siblings of the objects, so they are raised to stay reachable where another
        // object overlaps them.
        m_handles[size_t(i)]->raise();
    }
    showHandles(true);
}

void frmDlgWindow::showHandles(bool shown)
{
    // isVisibleTo() asks about the handle relative to m_area, so the answer is right even while
    // the dialog itself is hidden. Handles already in the wanted state are left alone, which
    // matters as object dragging calls this on each mouse move.
    for (SizeHandle *h : m_handles)
        if (h->isVisibleTo(m_area) != shown)
            h->setVisible(shown);
}

void frmDlgWindow::dragHandle(int index, const QPointF &pointerTwips)
{
    if (!m_selected)
        return;
    // The old edges are read before any setter runs, since x + w and y + h are the sides that must
    // stay put when the left or top edge moves.
    const int x = m_selected->X();
    const int y = m_selected->Y();
    const int w = m_selected->w();
    const int h = m_selected->h();
    int left = m_handlePos[size_t(2 * index)];
    int top = m_handlePos[size_t(2 * index + 1)];
    // The pointer is measured within the handle, so its offset from the grab point is the movement
    // still to be made. Handles 1 and 5 slide only vertically, 3 and 7 only horizontally.
    if (index != 1 && index != 5)
        left += roundEven(pointerTwips.x() - m_grab.x());
    if (index != 3 && index != 7)
        top += roundEven(pointerTwips.y() - m_grab.y());

    // Handles on the left side move the left edge and keep the right one. With x = 705 and w =
    // 1245, dragging handle 7 right by 150 takes its left from 595 to 745, so X becomes 855 and W
    // becomes 1950 - 855 = 1095. X() is read back so that the width fits the position really
    // stored.
    if (index == 0 || index == 6 || index == 7) {
        const int newX = left + kHandle;
        m_selected->setX(clamp16(newX));
        m_selected->setW(clamp16(x + w - m_selected->X()));
    }
    if (index == 0 || index == 1 || index == 2) {
        const int newY = top + kHandle;
        m_selected->setY(clamp16(newY));
        m_selected->setH(clamp16(y + h - m_selected->Y()));
    }
    // On the right side the handle's left is the object's new right edge: handle 3 dragged from
    // 1950 to 2100 with X at 705 gives a width of 1395. The bottom edge below works the same way.
    if (index == 2 || index == 3 || index == 4)
        m_selected->setW(clamp16(left - m_selected->X()));
    if (index == 4 || index == 5 || index == 6)
        m_selected->setH(clamp16(top - m_selected->Y()));
    // Puts all eight handles at the edges the object now has and refreshes m_handlePos, from which
    // the next mouse move starts.
    placeHandles();
    m_area->update();
}

bool frmDlgWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    // Only these four types may pass, because the cast below treats the event as a QMouseEvent.
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease
        && t != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(watched, event);
    auto *me = static_cast<QMouseEvent *>(event);

    if (auto *handle = qobject_cast<SizeHandle *>(watched)) {
        const QPointF p = me->position() * m_tpp;
        if (t == QEvent::MouseButtonPress) {
            m_sizing = handle->index();
            // The grab point is shared with object dragging; m_sizing and m_dragging tell which of
            // the two is going on.
            m_grab = p;
        } else if (t == QEvent::MouseMove && m_sizing == handle->index()) {
            dragHandle(m_sizing, p);
        } else if (t == QEvent::MouseButtonRelease && m_sizing >= 0) {
            m_sizing = -1;
            placeHandles();
        }
        return true;
    }

    // m_controls is null while the constructor lays out the handles, which already use this
    // filter, and again late in destruction.
    UserWindowControl *control = m_controls ? m_controls->controlFor(watched) : nullptr;
    if (!control)
        return QDialog::eventFilter(watched, event);
    // Positions within the object, twips.
    const QPointF p = QPointF(static_cast<QWidget *>(watched)->mapTo(control->widget(), me->position().toPoint())) * m_tpp;
    if (t == QEvent::MouseButtonPress) {
        // The control is traced back to its object by index and type together, since each kind of
        // object has its own control array.
        cGUI_obj *o = m_gui->getObjectFromIndex(control->controlIndex(), WindowDefinition::typeCode(control->controlType()));
        if (o) {
            m_grab = p;
            m_dragging = true;
            select(o);
        }
    } else if (t == QEvent::MouseMove && m_dragging && m_selected && m_selected->objGUI == control) {
        // Positions are relative to the object, so the grab point stays fixed during the drag:
        // grabbed at 150 with the pointer now at 180, the object moves by 30. Once it has
        // followed, the pointer is back at 150.
        m_selected->setX(clamp16(m_selected->X() + roundEven(p.x() - m_grab.x())));
        m_selected->setY(clamp16(m_selected->Y() + roundEven(p.y() - m_grab.y())));
        // The handles still stand at the old position, so they are hidden until the release places
        // them anew.
        showHandles(false);
    } else if (t == QEvent::MouseButtonRelease && m_dragging) {
        m_dragging = false;
        placeHandles();
    }
    return true; // objects in the design area do nothing of their own
}

// ---- OK --------------------------------------------------------------------------------------

QString frmDlgWindow::duplicateNamesMessage(int count, const QString &name)
{
    return tr("Υπάρχουν ") + QString::number(count) + tr(" αντικείμενα με όνομα: ") + name
           + tr("\r\nόλα τα αντικείμενα πρέπει να έχουν διαφορετικά ονόματα!");
}

QString frmDlgWindow::barMessage(const QString &text)
{
    return tr("Ο χαρακτήρας | δεν επιτρέπεται σε ονόματα, κείμενα και ονόματα διαγραμμάτων:\r\n") + text;
}

bool frmDlgWindow::checkUniqueNames()
{
    const std::vector<cGUI_obj *> objects = m_gui->objects();
    for (const cGUI_obj *o : objects) {
        if (o->isDeleted())
            continue;
        int count = 0;
        // The count includes the object itself, so a unique name gives 1. Case is ignored, so
        // "Ok1" and "OK1" count as 2. Only the first clash found is reported.
        for (const cGUI_obj *other : objects)
            if (other->sID.compare(o->sID, Qt::CaseInsensitive) == 0)
                ++count;
        if (count > 1) {
            m_messageBox(duplicateNamesMessage(count, o->sID));
            return false;
        }
    }
    return true;
}

bool frmDlgWindow::checkNoBars()
{
    // A "|" would end a field of the definition early and garble every later object.
    QStringList texts{m_cmbFuncOnLoad->currentText(), m_cmbFuncOnResize->currentText()};
    // Deleted objects are left out because definition() does not write them, so a bar in one of
    // them cannot do harm.
    for (const cGUI_obj *o : m_gui->objects())
        if (!o->isDeleted())
            texts << o->sID << o->sText() << o->sFunction1 << o->sFunction2;
    for (const QString &t : texts) {
        if (t.contains(QLatin1Char('|'))) {
            m_messageBox(barMessage(t));
            return false;
        }
    }
    return true;
}

// Builds the texts afresh from the live objects, the design area and the two event boxes on each
// call; nothing is cached, so it can be called at any time.
WindowDefinition::Texts frmDlgWindow::definition() const
{
    QList<WindowObjectRecord> records;
    for (const cGUI_obj *o : m_gui->objects()) {
        if (o->isDeleted())
            continue;
        records.append({o->sTYPE, o->sID, o->sText(), o->X(), o->Y(), o->w(), o->h(), o->sFunction1, o->sFunction2, false});
    }
    return WindowDefinition::compose(designWidth(), designHeight(), records, m_cmbFuncOnLoad->currentText(),
                                     m_cmbFuncOnResize->currentText());
}

QStringList frmDlgWindow::flowNames() const
{
    // The first two texts belong to whichever object is selected at the moment, and are blank
    // after a delete.
    return {m_cmbFunction1->currentText(), m_cmbFunction2->currentText(), m_cmbFuncOnLoad->currentText(),
            m_cmbFuncOnResize->currentText()};
}

void frmDlgWindow::cmdOK_Click(bool thenJavaTest)
{
    // The second check runs only if the first passes, so one OK shows at most one message. A
    // failure leaves the dialog open with the edits intact.
    if (!checkUniqueNames() || !checkNoBars())
        return;
    // The definition is written before the dialog closes, and the Java test runs last so that it
    // meets the updated block.
    if (m_writer)
        m_writer(definition());
    accept();
    if (thenJavaTest && m_javaTest)
        m_javaTest();
}

// ---- layout ----------------------------------------------------------------------------------

void frmDlgWindow::fitFlowLabels()
{
    // Our fonts, and a language file's texts, run wider than the places measured for these
    // labels: each label keeps its whole text, and the box beside it gives up the room.
    for (auto [label, box] : {std::pair<QLabel *, QComboBox *>{m_lblLoad, m_cmbFuncOnLoad}, {m_lblResize, m_cmbFuncOnResize}}) {
        // Labels only grow. A label 52 pixels wide whose text needs 64 gives extra = 12: the box's
        // left side moves right by 12 while its right side stays, so the row keeps its total
        // width.
        const int extra = label->sizeHint().width() - label->width();
        if (extra > 0) {
            label->resize(label->sizeHint().width(), label->height());
            box->setGeometry(box->geometry().adjusted(extra, 0, 0, 0));
        }
    }
}

void frmDlgWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // A language change may arrive before buildLayout() has made the labels, hence the null test.
    if (event->type() == QEvent::LanguageChange && m_lblLoad)
        fitFlowLabels();
}

void frmDlgWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_layoutBuilt && !m_suppressLayout)
        relayout();
}

void frmDlgWindow::relayout()
{
    const int w = roundEven(width() * m_tpp);
    const int h = roundEven(height() * m_tpp);
    // Pixel rounding alone can fall just short of the initial size: at 12 twips per pixel, 7215
    // becomes 601 pixels, or 7212. That shortfall of 3 is within the tolerance and is not fought,
    // while a width of 7000 is put back to 7215.
    if (w < m_initialWidth || h < m_initialHeight) {
        // Smaller than at the start: a clear shrink is undone, and nothing else moves.
        const int backW = m_initialWidth - w > kShrinkTolerance ? m_initialWidth : w;
        const int backH = m_initialHeight - h > kShrinkTolerance ? m_initialHeight : h;
        if (backW != w || backH != h) {
            // Without the flag this resize would enter relayout() again through resizeEvent().
            m_suppressLayout = true;
            resize(px(backW), px(backH));
            m_suppressLayout = false;
        }
        return;
    }
    // The property and event groups follow the right edge, the toolbar the bottom edge and OK
    // both, while the design area takes up all the growth.
    m_fraProperties->move(px(w - m_propRight), m_fraProperties->y());
    m_fraEvents->move(px(w - m_eventRight), m_fraEvents->y());
    m_cmdOK->move(px(w - m_okRight), px(h - m_okBottom));
    m_fraToolbar->move(m_fraToolbar->x(), px(h - m_toolbarBottom));
    m_picWin->resize(qMax(1, px(w - m_picRight)), qMax(1, px(h - m_picBottom)));
    m_area->setGeometry(m_picWin->contentsRect());
    // Comes after OK has moved, because the mark is derived from the button's current geometry.
    m_okMark->setGeometry(m_cmdOK->geometry().adjusted(-px(105), -px(105), px(105), px(105)));
}

} // namespace brenvo
