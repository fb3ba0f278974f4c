// How a rubric is printed: font, size, orientation, order of the level columns, expectations shown.
#pragma once

#include <QString>
#include <QtGlobal>

namespace vy {

class clsPrintOptions {
public:
    const QString& Font() const { return m_font; }
    void setFont(QString font) { m_font = std::move(font); }

    qint16 FontSize() const { return m_fontSize; }
    void setFontSize(qint16 size) { m_fontSize = size; }

    // 0 portrait, 1 landscape.
    qint32 Orientation() const { return m_orientation; }
    void setOrientation(qint32 orientation) { m_orientation = orientation; }

    // 0 and 2: levels 1 to 4 from left to right; any other value: levels 4 to 1.
    qint32 Layout() const { return m_layout; }
    void setLayout(qint32 layout) { m_layout = layout; }

    // A truth value as stored: -1 true, 0 false.
    qint16 ShowExpectations() const { return m_showExpectations; }
    void setShowExpectations(qint16 show) { m_showExpectations = show; }

private:
    QString m_font = QStringLiteral("Times New Roman");
    qint16 m_fontSize = 8;
    qint32 m_orientation = 0;
    qint32 m_layout = 2;
    qint16 m_showExpectations = -1;
};

} // namespace vy
