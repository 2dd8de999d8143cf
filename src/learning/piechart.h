// PieChart: a three-slice pie in 3D on a 236 x 140 picture, and its legend.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>

#include <array>

namespace verbo {

class PieChart {
public:
    static constexpr int kWidth = 236;
    static constexpr int kHeight = 140;
    static constexpr double kStartAngle = 30.0;
    static constexpr double kRadiusX = 75.0;
    static constexpr double kRadiusY = 30.0;
    static constexpr double kPushOut = 5.0;
    static constexpr int kShadowDrop = 10;

    struct Slice {
        double start = 0; // degrees, clockwise on screen from the right
        double sweep = 0;
        int percent = 0; // label value; no label below 1
    };
    // The slices of three values: all zero counts as (1, 0, 0).
    static std::array<Slice, 3> slices(const std::array<int, 3> &values);
    // Where a slice's top face is centred after being pushed out (for tests and hit testing).
    static QPointF sliceCentre(const Slice &slice);

    // The colour of a slice's top face (0..2).
    static QColor sliceColour(int slice);

    // A new picture of the pie.
    static QImage draw(const std::array<int, 3> &values);
    // The legend shown instead of the pie while the mouse is over it: a colour square per
    // caption with caption, a line break and "[count]". Captions may be fewer than three;
    // sliceOf names the slice whose colour each row shows (pie 0 lists slices 0 and 2).
    static QImage drawLegend(const std::array<QString, 3> &captions, const std::array<int, 3> &counts, int sliceCount,
                             const std::array<int, 3> &sliceOf = {0, 1, 2});
};

} // namespace verbo
