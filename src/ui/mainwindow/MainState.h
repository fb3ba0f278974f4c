// The main window's state record, read and written by every tab of the main window.
#pragma once

#include <QString>

class QListWidget;

namespace vy {

namespace RubricKind {
inline constexpr long None = 0;     // nothing started: every tab but "Setup" is refused
inline constexpr long New = 1;
inline constexpr long File = 2;     // read from a file or saved to one
inline constexpr long Template = 3;
} // namespace RubricKind

struct MainState {
    long mintRubricKind = RubricKind::None;
    bool mblnRubricChanged = false;
    long mlngCourseFilterID = -1;   // -1 off
    long mlngCategoryFilterID = -1; // -1 off, -200 not found
    long mlngTaskFilterID = -1;     // -1 off, -400 not found, -1400 reset by a course-filter change
    long mlngExpectFilterID = -1;   // -1 off, -500 not found, -1500 reset by a course-filter change
    QListWidget* mlstDragSource = nullptr;
    bool mblnEditEndedByKey = false;
    bool mblnInListClick = false;
    QString mstrWordFileName;
};

// Program-wide values kept beside the window state.
inline int gintSaveReminderCount = 0;
inline QString gstrRubricGrade;

} // namespace vy
