// The Quick Help window: a small, always-on-top window with one help page per tab of the main window,
// read from the program database when it loads. The main window turns its page with the tab.
#pragma once

#include <QWidget>
#include <array>

class QPushButton;
class QTextBrowser;

namespace vy {

class frmQuickHelp : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPages = 7;

    explicit frmQuickHelp(QWidget* parent = nullptr);

    // Reads the seven pages (page n is the help for main-window tab n).
    void Form_Load();
    // Shows page intPage (0 to 6); another number is logged and the page shown stays.
    void SetHelpPage(int intPage);
    int currentPage() const { return m_current; }
    // Puts the window inside the right edge of the main window, 1800 twips below its top.
    void placeBeside(const QWidget& mainWindow);
    void cmdClose_Click();

    QTextBrowser* rtBox = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    std::array<QString, kPages> m_pages;
    int m_current = -1;
};

} // namespace vy
