/*
 * Draws a fit's common points in plan, each with its residual vector and two scale bars. setPoints
 * stores the points and asks for a repaint. paintEvent fits the plan to the drawable area at one
 * scale for both axes and draws residuals at a separate scale, chosen so the longest one spans a
 * fifth of the plan. That scale is kept in residualScale_ for residualMetresPerPixel.
 * RoundScaleValue picks the 1-2-5 lengths of both bars.
 */
#include "datumer/ui/residual_picture.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "common/fit_report.hpp"
#include "ui/qt_text.hpp"

namespace datumer {

namespace {

constexpr int kMargin = 16;
// Pixels kept under the plan for the bars.
constexpr int kBarRoom = 22;  // below the plan: the two scale bars

QString BarText(double metres) {
    const bool km = metres >= 1000;
    return ui::fromUtf8(common::ReportNumber(km ? metres / 1000 : metres, metres < 0.01 ? 4
                                                                          : metres < 1  ? 2
                                                                                        : 0) +
                        (km ? " км" : " м"));
}

}  // namespace

// Tries 5, 2 and then 1 times the decade. For 370 the decade is 100, 500 is too big, so the result
// is 200. For 0.037 the decade is 0.01 and the result is 0.02. The final return covers the case
// where rounding makes even 1·power exceed the value.
double RoundScaleValue(double value) {
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= value) return step * power;
    return power;
}

ResidualPicture::ResidualPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ResidualPicture"));
    setMinimumSize(240, 160);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void ResidualPicture::setPoints(std::vector<PicturePoint> points) {
    points_ = std::move(points);
    update();
}

void ResidualPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect plan(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin - kBarRoom);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // There is nothing to draw without points or when the widget is too small for a 20-pixel plan.
    // The frame is still drawn.
    if (points_.empty() || plan.width() < 20 || plan.height() < 20) return;
    double minN = points_[0].North, maxN = minN, minE = points_[0].East, maxE = minE, longest = 0;
    for (const PicturePoint& p : points_) {
        minN = std::min(minN, p.North), maxN = std::max(maxN, p.North);
        minE = std::min(minE, p.East), maxE = std::max(maxE, p.East);
        longest = std::max(longest, std::hypot(p.dNorth, p.dEast));
    }
    // The span is at least 1 m, so a single point or coincident points do not divide by zero.
    const double span = std::max({maxN - minN, maxE - minE, 1.0});
    // One scale for both axes keeps the plan undistorted and fits the larger span into the smaller
    // side.
    const double pixelsPerMetre = std::min(plan.width(), plan.height()) / span;
    const QPointF centre(plan.center());
    const QPointF middle((minE + maxE) / 2, (minN + maxN) / 2);
    // Screen y grows downward, so north is negated to put north at the top.
    const auto at = [&](double north, double east) {
        return centre + QPointF((east - middle.x()) * pixelsPerMetre,
                                -(north - middle.y()) * pixelsPerMetre);
    };
    // The longest residual takes a fifth of the plan.
    const double residualPixels = std::min(plan.width(), plan.height()) / 5.0;
    // In metres per pixel. For a 200-pixel side and a longest residual of 0.08 m, 40 pixels give
    // 0.002 m per pixel. When all residuals are zero the scale is 0 and no vectors or residual bar
    // are drawn.
    residualScale_ = longest > 0 ? longest / residualPixels : 0.0;
    for (const PicturePoint& p : points_) {
        const QPointF where = at(p.North, p.East);
        const QColor colour = p.Beyond ? QColor(Qt::red) : palette().color(QPalette::Text);
        painter.setPen(QPen(colour, 1.5));
        if (residualScale_ > 0) {
            const QPointF tip =
                where + QPointF(p.dEast / residualScale_, -p.dNorth / residualScale_);
            painter.drawLine(where, tip);
        }
        painter.setBrush(p.Used ? QBrush(colour) : QBrush(Qt::NoBrush));
        painter.drawEllipse(where, 3.0, 3.0);
    }
    // Scale bars: the plan's and the residuals'.
    painter.setPen(palette().color(QPalette::Text));
    painter.setBrush(Qt::NoBrush);
    const int y = height() - kMargin;
    // The plan bar is about a quarter of the span, rounded down to 1, 2 or 5 times a power of ten.
    const double planBar = RoundScaleValue(span / 4);
    const int planPixels = static_cast<int>(planBar * pixelsPerMetre);
    painter.drawLine(kMargin, y, kMargin + planPixels, y);
    painter.drawText(kMargin + planPixels + 4, y + 4, BarText(planBar));
    if (residualScale_ > 0) {
        // The residual bar rounds the longest residual down, so it is never longer than the fifth
        // of the plan the longest vector takes.
        const double bar = RoundScaleValue(longest);
        const int pixels = static_cast<int>(bar / residualScale_);
        const int x = width() / 2;
        painter.setPen(QPen(palette().color(QPalette::Text), 1.5));
        painter.drawLine(x, y, x + pixels, y);
        painter.drawText(x + pixels + 4, y + 4, QString::fromUtf8("поправка ") + BarText(bar));
    }
}

}  // namespace datumer
