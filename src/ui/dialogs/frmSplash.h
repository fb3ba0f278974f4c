// The splash screen: a borderless window with the program's picture, the maker, a copying warning,
// the source of the curriculum, and the data and program versions. Its load opens the criteria
// database of grade slot 0, so a missing database or a second running copy ends the program before
// the main window exists.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace vy {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();
    ~frmSplash() override;

    // Each step on its own: a failing step shows the "Unkown Error" message and the next one runs.
    void Form_Load();

    // The splash screen while it is loaded (none after it closed).
    static frmSplash* loaded();
    static void unloadIfLoaded();

    QFrame* fraSplash = nullptr;
    QLabel* imgPicture = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblCR1 = nullptr;
    QLabel* lblWarning = nullptr;
    QLabel* lblExpect = nullptr;
    QLabel* lblDBVer = nullptr;
    QLabel* lblPrgVer = nullptr;

protected:
    // The picture is drawn when the screen first shows: a start without the splash wait never draws it.
    void showEvent(QShowEvent* event) override;
};

} // namespace vy
