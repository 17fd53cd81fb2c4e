// Size dialog.
#include "editor/frmsize.h"

#include "commands/resizeblock.h"
#include "editor/frmmain.h"
#include "editor/updowncontrol.h"
#include "model/blockkindtable.h"
#include "services/windowplacement.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace brenvo {

namespace {
constexpr int kMaxSize = 32767; // element sizes are 16-bit
} // namespace

frmSize::frmSize(frmMain *owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_owner(owner)
    , m_txtWidth(new QLineEdit(QStringLiteral("100"), this))
    , m_txtHeight(new QLineEdit(QStringLiteral("100"), this))
    , m_upDownWidth(new UpDownControl(this))
    , m_upDownHeight(new UpDownControl(this))
{
    setObjectName(QStringLiteral("frmSize"));
    WindowPlacement::centreOnOwner(this);
    setWindowTitle(QStringLiteral("Διαστάσεις (σε pixels)"));
    setModal(false);
    m_txtWidth->setObjectName(QStringLiteral("txtWidth"));
    m_txtHeight->setObjectName(QStringLiteral("txtHeight"));
    m_upDownWidth->setObjectName(QStringLiteral("UpDownWidth"));
    m_upDownHeight->setObjectName(QStringLiteral("UpDownHeight"));
    auto *grid = new QGridLayout(this);
    int row = 0;
    for (auto [name, label, box, spin] : {std::tuple{"lblWidth", "Πλάτος:", m_txtWidth, m_upDownWidth},
                                          std::tuple{"lblHeight", "Ύψος:", m_txtHeight, m_upDownHeight}}) {
        box->setReadOnly(true);
        box->setFixedWidth(60);
        box->setAlignment(Qt::AlignRight);
        spin->setRange(1, kMaxSize);
        spin->setValue(100);
        auto *caption = new QLabel(QString::fromUtf8(label), this);
        caption->setObjectName(QLatin1String(name)); // the language files find it by this name
        caption->setBuddy(spin); // screen readers name the control that sets the size by it
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(spin, row, 2);
        ++row;
    }
    connect(m_upDownWidth, &UpDownControl::valueChanged, this, [this](int v) {
        m_txtWidth->setText(QString::number(v));
        UpDownWidth_Change();
    });
    connect(m_upDownHeight, &UpDownControl::valueChanged, this, [this](int v) {
        m_txtHeight->setText(QString::number(v));
        UpDownHeight_Change();
    });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool frmSize::event(QEvent *event)
{
    // The size is reloaded each time the window becomes active, since another block may have been
    // selected meanwhile. The event still goes on to QDialog.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void frmSize::Form_Activate()
{
    Document &doc = m_owner->document();
    // With no block selected the numbers shown before stay, and no new session starts.
    const cBlock *block = doc.theBlockCollection.blockAtElement(doc.iSelected());
    if (!block)
        return;
    // Showing the size is not a change: the spin handlers stay quiet meanwhile.
    ++m_session;
    // Must enclose both setValue calls. Otherwise loading a block's size would come back through
    // the change handlers as a resize.
    m_refreshing = true;
    m_upDownWidth->setValue(block->shapeWidth());
    m_upDownHeight->setValue(block->shapeHeight());
    m_refreshing = false;
}

void frmSize::UpDownWidth_Change()
{
    applySize(true);
}

void frmSize::UpDownHeight_Change()
{
    applySize(false);
}

void frmSize::applySize(bool widthChanged)
{
    if (m_refreshing)
        return;
    Document &doc = m_owner->document();
    const cBlock *block = doc.theBlockCollection.blockAtElement(doc.iSelected());
    if (!block)
        return;
    const int value = widthChanged ? m_upDownWidth->value() : m_upDownHeight->value();
    const ResizeBlock::Side side = widthChanged ? ResizeBlock::Side::Width : ResizeBlock::Side::Height;
    // The command names the block by its tag and carries the session number, so steps from 100 to
    // 105 in one activation undo together, while a change after the next activation is a separate
    // step.
    doc.apply(std::make_unique<ResizeBlock>(block->TagID(), side, value, m_session));
    // If the width of a circle goes to 120, the height control is set to 120 as well. Its handler
    // then reaches applySize again, where m_refreshing stops a second command.
    if (block->Shape() == ShapeCircle) {
        // A circle stays round: the other side's spin control follows.
        m_refreshing = true;
        (widthChanged ? m_upDownHeight : m_upDownWidth)->setValue(value);
        (widthChanged ? m_txtHeight : m_txtWidth)->setText(QString::number(value));
        m_refreshing = false;
    }
    // Done last, when the block already has its new size.
    m_owner->setSelector(block);
}

} // namespace brenvo
