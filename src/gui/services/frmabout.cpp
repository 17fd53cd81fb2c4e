// About box.
#include "services/frmabout.h"

#include "services/helpsystem.h"
#include "services/windowplacement.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenvo {

// Builds the whole box once; nothing here deletes it on close, so its lifetime rests with the
// parent or the caller. The two member widgets are created before the body runs, so the layouts
// below only place them.
frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_lblAbout(new QLabel(HelpSystem::aboutText(), this))
    , m_cmdOK(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmAbout"));
    WindowPlacement::centreOnOwner(this);
    setWindowTitle(QStringLiteral("Σχετικά με το Brenvo"));
    if (parent)
        setWindowIcon(parent->windowIcon());
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    // Must come after the window icon is set above, since it reads that icon back; without a
    // parent, Qt falls back to the application's icon.
    icon->setPixmap(windowIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);
    auto *title = new QLabel(QStringLiteral("<h3>Brenvo %1</h3>").arg(QCoreApplication::applicationVersion()), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    // qVersion() gives the version of the Qt library loaded at run time, not the one compiled
    // against.
    auto *qt = new QLabel(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())), this);
    qt->setObjectName(QStringLiteral("lblQtVersion"));
    m_lblAbout->setObjectName(QStringLiteral("lblAbout"));
    m_lblAbout->setWordWrap(true);
    m_lblAbout->setTextFormat(Qt::RichText);
    // A word-wrapped label has no natural width, so this keeps the text from folding into a narrow
    // column.
    m_lblAbout->setMinimumWidth(360);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(m_lblAbout);
    texts->addWidget(qt);
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Ties the dialog to its layout's size hint: the user cannot resize it, and it refits when a
    // label's text changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace brenvo
