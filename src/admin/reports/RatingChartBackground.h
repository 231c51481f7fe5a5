#pragma once

#include <QWidget>

// The picture behind the results page's rating bars: the title "Dyslexia test scores", the row
// names from top to bottom and a scale from 0 to 9 with dashed grid lines, its 0 at the bars'
// left edge and one unit a rating point. Drawn from the page's geometry, so the bars (placed by
// the page) stand on the scale at any size.
class RatingChartBackground : public QWidget
{
    Q_OBJECT

public:
    // Twips within the chart: where 0 stands, the width of one point and the top of each row's bar.
    static constexpr int ZeroLeft = 1650;
    static constexpr int PointWidth = 660;
    static constexpr int RowTops[3] = {1560, 2160, 2760};
    static constexpr int BarHeight = 465;

    explicit RatingChartBackground(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
