// Draws the navigator bars' nine button icons (16 and 32 px PNGs, shipped
// in the program's resources, so the start asks no icon theme).
// scripts/make_icons runs it: draw_navigator_icons FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

// Every drawing is on a 16 x 16 grid; the 32 px copy is the same, scaled.
using Drawing = std::function<void(QPainter&)>;

const QColor kArrow(0x2f, 0x5d, 0x9e);
const QColor kAdd(0x2e, 0x8b, 0x3a);
const QColor kRemove(0xc0, 0x39, 0x2b);

// The tip lies at mid-height, y 8, and the base runs from y 3 to 13. The order of the two x values
// sets the direction: tip 4 with base 11 points left, tip 12 with base 5 points right.
void Triangle(QPainter& p, double tipX, double baseX) {
  QPainterPath path;
  path.moveTo(tipX, 8);
  path.lineTo(baseX, 3);
  path.lineTo(baseX, 13);
  path.closeSubpath();
  p.fillPath(path, kArrow);
}

// x is the left edge. In go-first the bar covers 3 to 5, so it ends just where the triangle's tip
// begins.
void Bar(QPainter& p, double x) { p.fillRect(QRectF(x, 3, 2, 10), kArrow); }

// Round caps reach half the width past each end: a 2.6 line starting at 2.5 begins at 1.2, still
// inside the grid.
void Stroke(QPainter& p, const QColor& colour, double width, const QPainterPath& path) {
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

QPainterPath Line(QPointF a, QPointF b) {
  QPainterPath path(a);
  path.lineTo(b);
  return path;
}

const std::pair<const char*, Drawing> kIcons[] = {
    {"go-first", [](QPainter& p) { Bar(p, 3); Triangle(p, 5, 12); }},
    {"go-previous", [](QPainter& p) { Triangle(p, 4, 11); }},
    {"go-next", [](QPainter& p) { Triangle(p, 12, 5); }},
    {"go-last", [](QPainter& p) { Triangle(p, 11, 4); Bar(p, 11); }},
    {"list-add", [](QPainter& p) {
       Stroke(p, kAdd, 2.6, Line({8, 2.5}, {8, 13.5}));
       Stroke(p, kAdd, 2.6, Line({2.5, 8}, {13.5, 8}));
     }},
    {"list-remove", [](QPainter& p) { Stroke(p, kRemove, 2.6, Line({2.5, 8}, {13.5, 8})); }},
    {"document-save", [](QPainter& p) {
       QPainterPath tick({2.5, 8.5});
       tick.lineTo(6.5, 12.5);
       tick.lineTo(13.5, 3.5);
       Stroke(p, kAdd, 2.4, tick);
     }},
    {"edit-undo", [](QPainter& p) {
       Stroke(p, kRemove, 2.4, Line({3.5, 3.5}, {12.5, 12.5}));
       Stroke(p, kRemove, 2.4, Line({12.5, 3.5}, {3.5, 12.5}));
     }},
    {"view-refresh", [](QPainter& p) {
       QPainterPath arc;
       // Without this move arcTo would first draw a line from the path's origin. Angles run
       // counter-clockwise from three o'clock, so the arc goes from 60 to 340 degrees and leaves
       // an 80 degree gap at the right.
       arc.arcMoveTo(QRectF(3, 3, 10, 10), 60);
       arc.arcTo(QRectF(3, 3, 10, 10), 60, 280);
       Stroke(p, kArrow, 2.0, arc);
       QPainterPath head;  // the arrow's head at the arc's open end
       head.moveTo(9.2, 0.8);
       head.lineTo(13.6, 4.2);
       head.lineTo(8.4, 6.4);
       head.closeSubpath();
       p.fillPath(head, kArrow);
     }},
};

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  for (const auto& [name, draw] : kIcons) {
    for (const int size : {16, 32}) {
      QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
      // A new QImage holds uninitialized pixels, so it must be cleared before drawing.
      image.fill(Qt::transparent);
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      p.scale(size / 16.0, size / 16.0);
      draw(p);
      // The painter must let go of the image before it is saved.
      p.end();
      // Gives names such as go-first-16.png; the first failed save ends the run with status 1.
      if (!image.save(QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(name)).arg(size))) return 1;
    }
  }
  return 0;
}
