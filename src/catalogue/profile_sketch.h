#pragma once
// The sketches of the profile windows: a profile's section drawn from the
// shown record's two dimensions, with the dimension line whose left span is
// Dim_out and whose right span is Dim_in (the boxes under it follow that
// order). One computation gives the picture's geometry; the painter only
// draws it, so what is drawn can be tested without a display.

#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QPainter;

namespace vx::catalogue {

enum class SketchKind { Frame, SwingFrame, Wing, SwingWing, Beam };

// The sketch of a key of the profile windows ("Frame", "S_Frame", "Wing",
// "S_Wing", "Beam"); false for another key.
bool sketchKindOf(const QString& key, SketchKind* kind);

struct ProfileSketch {
    QPolygonF section;  // the profile's section, in the picture's pixels
    // The dimension line: outer span (Dim_out) on the left, inner span
    // (Dim_in) on the right, with the extension lines down from the section.
    QLineF outerSpan, innerSpan;
    QList<QLineF> extensions;
    QString outerText, innerText;  // the numbers written over the spans
    QRectF outerTextBox, innerTextBox;
};

// The picture's geometry in an area of the given size. A dimension of 0 (or
// both) still gets a span to write its number over; a negative one is drawn
// by its size and written as stored.
ProfileSketch computeProfileSketch(SketchKind kind, double dimIn, double dimOut, const QSizeF& area);
void paintProfileSketch(QPainter& painter, const ProfileSketch& sketch);

// The picture control of a sketch page (Image_Frame and the like).
class ProfileSketchView : public QWidget {
    Q_OBJECT
public:
    ProfileSketchView(SketchKind kind, QWidget* parent = nullptr);
    void setDimensions(double dimIn, double dimOut);
    double dimIn() const { return m_in; }
    double dimOut() const { return m_out; }
    QSize sizeHint() const override { return {260, 120}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    SketchKind m_kind;
    double m_in = 0;
    double m_out = 0;
};

}  // namespace vx::catalogue
