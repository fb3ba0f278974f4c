// The items of the direct-printing display list: a positioned text, a line or shaded box, and the column
// anchors of one document. All positions are in twips (1440 to the inch) from the page's drawing origin,
// font sizes in points, pages numbered from 0. Items are shared: a builder may move an item (Top, Page)
// after it was appended, and the list sees the change.
#pragma once

#include <QString>
#include <cstdint>

namespace vy {

class clsPrintText {
public:
    const QString& Text() const { return m_text; }
    int32_t Top() const { return m_top; }
    int32_t Left() const { return m_left; }
    int32_t Right() const { return m_right; }
    int16_t Size() const { return m_size; }
    bool Bold() const { return m_bold; }
    int16_t Page() const { return m_page; }
    const QString& Font() const { return m_font; }

    void setText(const QString& v) { m_text = v; }
    void setTop(int32_t v) { m_top = v; }
    void setLeft(int32_t v) { m_left = v; }
    void setRight(int32_t v) { m_right = v; }
    void setSize(int16_t v) { m_size = v; }
    void setBold(bool v) { m_bold = v; }
    void setPage(int16_t v) { m_page = v; }
    void setFont(const QString& v) { m_font = v; }

private:
    QString m_text;
    int32_t m_top = 0;
    int32_t m_left = 0;
    int32_t m_right = 0;
    int16_t m_size = 0;
    bool m_bold = false;
    int16_t m_page = 0;
    QString m_font;
};

// A straight line when x1 = x2 or y1 = y2, otherwise the shaded box with those corners. Weight (5 frame
// lines and rules, 1 inner lines and boxes) travels with the item; drawing does not apply it.
class clsPrintLine {
public:
    int32_t x1() const { return m_x1; }
    int32_t x2() const { return m_x2; }
    int32_t y1() const { return m_y1; }
    int32_t y2() const { return m_y2; }
    int16_t Weight() const { return m_weight; }
    int16_t Page() const { return m_page; }

    void setx1(int32_t v) { m_x1 = v; }
    void setx2(int32_t v) { m_x2 = v; }
    void sety1(int32_t v) { m_y1 = v; }
    void sety2(int32_t v) { m_y2 = v; }
    void setWeight(int16_t v) { m_weight = v; }
    void setPage(int16_t v) { m_page = v; }

    bool isBox() const { return m_x1 != m_x2 && m_y1 != m_y2; }

private:
    int32_t m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
    int16_t m_weight = 0;
    int16_t m_page = 0;
};

// The five columns A to E of a document: x of their six bounding lines, where each column's text starts
// (A1..E1) and what it must not pass (A2..E2); J_Line is the y where the frame open on the current page
// begins (kept by the criteria grid).
class clsAnchors {
public:
    int32_t A_Line() const { return m_aLine; }
    int32_t B_Line() const { return m_bLine; }
    int32_t C_Line() const { return m_cLine; }
    int32_t D_Line() const { return m_dLine; }
    int32_t E_Line() const { return m_eLine; }
    int32_t F_Line() const { return m_fLine; }
    int32_t J_Line() const { return m_jLine; }
    void setA_Line(int32_t v) { m_aLine = v; }
    void setB_Line(int32_t v) { m_bLine = v; }
    void setC_Line(int32_t v) { m_cLine = v; }
    void setD_Line(int32_t v) { m_dLine = v; }
    void setE_Line(int32_t v) { m_eLine = v; }
    void setF_Line(int32_t v) { m_fLine = v; }
    void setJ_Line(int32_t v) { m_jLine = v; }

    int32_t A1() const { return m_a1; }
    int32_t B1() const { return m_b1; }
    int32_t C1() const { return m_c1; }
    int32_t D1() const { return m_d1; }
    int32_t E1() const { return m_e1; }
    int32_t A2() const { return m_a2; }
    int32_t B2() const { return m_b2; }
    int32_t C2() const { return m_c2; }
    int32_t D2() const { return m_d2; }
    int32_t E2() const { return m_e2; }
    void setA1(int32_t v) { m_a1 = v; }
    void setB1(int32_t v) { m_b1 = v; }
    void setC1(int32_t v) { m_c1 = v; }
    void setD1(int32_t v) { m_d1 = v; }
    void setE1(int32_t v) { m_e1 = v; }
    void setA2(int32_t v) { m_a2 = v; }
    void setB2(int32_t v) { m_b2 = v; }
    void setC2(int32_t v) { m_c2 = v; }
    void setD2(int32_t v) { m_d2 = v; }
    void setE2(int32_t v) { m_e2 = v; }

private:
    int32_t m_aLine = 0, m_bLine = 0, m_cLine = 0, m_dLine = 0, m_eLine = 0, m_fLine = 0, m_jLine = 0;
    int32_t m_a1 = 0, m_b1 = 0, m_c1 = 0, m_d1 = 0, m_e1 = 0;
    int32_t m_a2 = 0, m_b2 = 0, m_c2 = 0, m_d2 = 0, m_e2 = 0;
};

} // namespace vy
