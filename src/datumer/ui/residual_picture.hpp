#pragma once
// The picture of a fit: the common points in plan, each with its residual vector (north, east)
// drawn to a scale of its own that a bar states, as survey suites show it; points left out are
// hollow, points beyond 3 RMS red.

#include <QWidget>
#include <vector>

namespace datumer {

struct PicturePoint {
    double North = 0.0, East = 0.0;    // position, metres from the points' centre
    double dNorth = 0.0, dEast = 0.0;  // residual, metres
    bool Used = true;
    bool Beyond = false;
};

class ResidualPicture : public QWidget {
    Q_OBJECT
  public:
    explicit ResidualPicture(QWidget* parent = nullptr);
    void setPoints(std::vector<PicturePoint> points);
    // Metres of residual per pixel and the bar's length in metres, as last drawn.
    double residualMetresPerPixel() const { return residualScale_; }
    QSize sizeHint() const override { return {340, 220}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<PicturePoint> points_;
    double residualScale_ = 0.0;
};

// The largest 1, 2 or 5 times a power of ten not above `value` (> 0).
double RoundScaleValue(double value);

}  // namespace datumer
