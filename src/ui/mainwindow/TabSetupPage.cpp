#include "ui/mainwindow/TabSetupPage.h"

#include "ui/mainwindow/DocumentCommands.h"
#include "ui/mainwindow/MainWindowLayout.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbFonts.h"
#include "ui/controls/VbTabControl.h"
#include "ui/mainwindow/frmMain.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vy {
namespace {

QPushButton* makeCommandButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture, double top,
                               const QString& toolTip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(picture));
    button->setIconSize(QSize(twipsToPixels(720), twipsToPixels(720)));
    button->setToolTip(toolTip);
    setTwipsGeometry(button, 350, top, 1575, 1125);
    return button;
}

QLabel* makeDescription(QWidget* parent, int index, const QString& text, double top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblDescription%1").arg(index));
    label->setFont(vbFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    label->setAttribute(Qt::WA_TranslucentBackground);
    setTwipsGeometry(label, 2715, top, 5500, 405);
    return label;
}

} // namespace

TabSetupPage::TabSetupPage(frmMain& main, QWidget* parent) : TabPage(main, parent)
{
    cmdNew =
        makeCommandButton(this, "cmdNew", QStyle::SP_FileIcon, 550, QStringLiteral("Create a New Rubric"));
    cmdOpen = makeCommandButton(this, "cmdOpen", QStyle::SP_DialogOpenButton, 1890,
                                QStringLiteral("Open an Existing Rubric"));
    cmdTemplate = makeCommandButton(this, "cmdTemplate", QStyle::SP_FileDialogDetailedView, 3250,
                                    QStringLiteral("Create a Rubric From a Template"));

    lblDescription[0] = makeDescription(this, 0, QStringLiteral("Create a New Rubric"), 900);
    lblDescription[1] = makeDescription(this, 1, QStringLiteral("Open an Existing Rubric"), 2250);
    lblDescription[2] = makeDescription(this, 2, QStringLiteral("Create a Rubric From a Template"), 3650);

    lblAboutVY = new QLabel(this);
    lblAboutVY->setObjectName(QStringLiteral("lblAboutVY"));
    lblAboutVY->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblAboutVY->setWordWrap(true);
    setTwipsGeometry(lblAboutVY, 860, 4890, 8000, 675);

    connect(cmdNew, &QPushButton::clicked, this, [this] { m_main.documents()->cmdNew_Click(); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { m_main.documents()->cmdOpen_Click(); });
    connect(cmdTemplate, &QPushButton::clicked, this, [this] { m_main.documents()->cmdTemplate_Click(); });
}

void TabSetupPage::applyLayout(double W, double H)
{
    const layout::SetupLayout s =
        layout::setupLayout(W, H, twipsTop(m_main.tabMain), twipsHeight(m_main.tabMain),
                            twipsWidth(lblAboutVY), twipsHeight(lblAboutVY));
    setTwipsTop(cmdNew, s.commandTops[0]);
    setTwipsTop(cmdOpen, s.commandTops[1]);
    setTwipsTop(cmdTemplate, s.commandTops[2]);
    for (int i = 0; i < 3; ++i)
        setTwipsTop(lblDescription[i], s.descriptionTops[i]);
    setTwipsTop(lblAboutVY, s.aboutTop);
    setTwipsLeft(lblAboutVY, s.aboutLeft);
}

} // namespace vy
