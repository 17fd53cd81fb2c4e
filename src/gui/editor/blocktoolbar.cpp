// Block toolbar.
#include "editor/blocktoolbar.h"

#include "editor/shapeimages.h"
#include "model/blockkindtable.h"
#include "services/twips.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

namespace brenvo {

namespace {

struct ToolButtonRow {
    const char *name;     // control name
    const char *kind;     // kind set
    const char *toolTip;  // tool tip
    const char *picture;  // text in the picture
    bool shown;           // function and window stay hidden
};

const ToolButtonRow kRows[] = {
    {"cmdStart", "START", "Αρχή", "Αρχή", true},
    {"cmdAction", "ACTION", "Ενέργεια", "Ενέργεια", true},
    {"cmdInput", "INPUT", "Είσοδος", "Είσοδος", true},
    {"cmdOutput", "OUTPUT", "Έξοδος", "Έξοδος", true},
    {"cmdJunction", "JUNCTION", "Έλεγχος συνθήκης", "Συνθήκη", true},
    {"cmdIntersection", "INTERSECTION", "Ένωση γραμμών", "", true},
    {"cmdEnd", "END", "Τέλος", "Τέλος", true},
    {"cmdFunction", "FUNCTION", "Συνάρτηση", "Συνάρτηση", false},
    {"cmdWindow", "WINDOW", "Παράθυρο", "Παράθυρο", false},
};

QSize buttonSize()
{
    return QSize(Twips::toPixels(1500), Twips::toPixels(825));
}

// The picture inside a button.
QSize pictureSize()
{
    return buttonSize() - QSize(16, 16);
}

} // namespace

BlockToolBar::BlockToolBar(QWidget *parent)
    : QFrame(parent)
    , m_autoConnect(new QCheckBox(QStringLiteral("Αυτόματη σύνδεση"), this))
{
    setObjectName(QStringLiteral("fraToolBar1"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    for (const ToolButtonRow &row : kRows) {
        const QString kind = QString::fromUtf8(row.kind);
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(row.name));
        b->setToolTip(QString::fromUtf8(row.toolTip));
        b->setFixedSize(buttonSize());
        b->setIconSize(pictureSize());
        // The button shows only its picture; its text is the caption drawn in the picture, so
        // that the language files can change it like any other button's.
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setText(QString::fromUtf8(row.picture));
        b->setIcon(picture(kind, b->text()));
        layout->addWidget(b, 0, Qt::AlignHCenter);
        if (!row.shown)
            b->hide();
        m_buttons.insert(kind, b);
        m_kinds << kind;
        connect(b, &QToolButton::clicked, this, [this, kind] { emit kindChosen(kind); });
    }
    m_autoConnect->setObjectName(QStringLiteral("chkCONTINUED_CONNECTION"));
    // Screen readers give the tool tip as the switch's description.
    m_autoConnect->setToolTip(QStringLiteral("Σύνδεση κάθε νέου αντικειμένου με το προηγούμενο"));
    m_autoConnect->setChecked(false);
    layout->addWidget(m_autoConnect);
    layout->addStretch(1);
    // Wide enough for the buttons and for the switch's caption.
    setFixedWidth(qMax(buttonSize().width(), m_autoConnect->sizeHint().width()) + 6);
}

QIcon BlockToolBar::picture(const QString &kind, const QString &caption) const
{
    const QSize size = pictureSize();
    const BlockKind *k = BlockKindTable::find(kind);
    const bool circle = k && k->shape == ShapeCircle;
    const QSize shapeSize = circle ? QSize(20, 20) : size;
    // One picture for ordinary screens and one for the highest pixel ratio present, each drawn at
    // its own pixels: the icon picks the one that suits the screen.
    QIcon icon;
    std::vector<qreal> ratios{1};
    if (qApp->devicePixelRatio() > 1)
        ratios.push_back(qApp->devicePixelRatio());
    for (const qreal ratio : ratios) {
        QPixmap pix(size * ratio);
        pix.setDevicePixelRatio(ratio);
        pix.fill(Qt::transparent);
        {
            QPainter p(&pix);
            p.drawPixmap((size.width() - shapeSize.width()) / 2, (size.height() - shapeSize.height()) / 2,
                         ShapeImages::picture(k ? k->shape : 0, shapeSize.width(), shapeSize.height(), caption, ratio));
        }
        icon.addPixmap(pix);
    }
    return icon;
}

void BlockToolBar::refreshPictures()
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setIcon(picture(it.key(), it.value()->text()));
}

void BlockToolBar::mousePressEvent(QMouseEvent *event)
{
    emit backgroundPressed();
    event->accept();
}

} // namespace brenvo
