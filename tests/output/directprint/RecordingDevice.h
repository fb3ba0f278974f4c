// A printer for the layout tests: the real text metrics of PrintDevice on a Letter page, and a record of
// everything drawn, in order (texts with their font, lines, boxes, new pages, the end of the document).
#pragma once

#include "output/directprint/PrintDevice.h"

#include <QList>
#include <QString>

namespace vy::test {

struct DrawnOp {
    enum Kind { Text, Line, Box, NewPage, EndDoc };
    static DrawnOp make(Kind kind, double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0)
    {
        DrawnOp op;
        op.kind = kind;
        op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
        return op;
    }
    Kind kind = Text;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // a text: x1, y1 = its left and top
    QString text;
    QString font;
    double size = 0;
    bool bold = false;
    QColor color;
    QColor fill;
};

class RecordingDevice : public vy::PrintDevice {
public:
    void setOrientation(int orientation) override { m_orientation = orientation; }
    int Orientation() const override { return m_orientation; }
    int32_t Width() const override { return m_orientation == 2 ? 15840 : 12240; }
    int32_t Height() const override { return m_orientation == 2 ? 12240 : 15840; }
    void NewPage() override { ops.append(DrawnOp::make(DrawnOp::NewPage)); }
    void EndDoc() override { ops.append(DrawnOp::make(DrawnOp::EndDoc)); }

    QList<DrawnOp> ops;

    QList<DrawnOp> of(DrawnOp::Kind kind) const
    {
        QList<DrawnOp> out;
        for (const DrawnOp& op : ops)
            if (op.kind == kind)
                out.append(op);
        return out;
    }
    // Position in ops of the first drawn text equal to s; -1 when none.
    int indexOfText(const QString& s) const
    {
        for (int i = 0; i < ops.size(); ++i)
            if (ops[i].kind == DrawnOp::Text && ops[i].text == s)
                return i;
        return -1;
    }

protected:
    void drawText(double x, double top, const QString& line) override
    {
        DrawnOp op = DrawnOp::make(DrawnOp::Text, x, top);
        op.text = line;
        op.font = Font();
        op.size = FontSize();
        op.bold = FontBold();
        op.color = rgbColor(ForeColor());
        ops.append(op);
    }
    void drawLine(double x1, double y1, double x2, double y2, QColor color) override
    {
        DrawnOp op = DrawnOp::make(DrawnOp::Line, x1, y1, x2, y2);
        op.color = color;
        ops.append(op);
    }
    void drawBox(double x1, double y1, double x2, double y2, QColor outline, QColor fill) override
    {
        DrawnOp op = DrawnOp::make(DrawnOp::Box, x1, y1, x2, y2);
        op.color = outline;
        op.fill = fill;
        ops.append(op);
    }

private:
    int m_orientation = 1;
};

} // namespace vy::test
