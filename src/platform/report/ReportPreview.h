#pragma once

#include <QPoint>
#include <QScrollArea>

class QLabel;

namespace kivo {

class ReportSurface;

// Shows a recorded page at a zoom of the page's full size (100 % = 15 twips a pixel). At any zoom
// the page can be dragged about with the mouse.
class ReportPreview : public QScrollArea
{
    Q_OBJECT
public:
    explicit ReportPreview(QWidget *parent = nullptr);

    // The page shown; the preview keeps the pointer, so the caller keeps the page alive.
    void setPage(const ReportSurface *page);
    // Draws the page again (after it has been recorded anew).
    void refresh();

    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    // The page as shown, in pixels.
    QSize pageSize() const;
    QLabel *pageLabel() const { return m_label; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const ReportSurface *m_page = nullptr;
    QLabel *m_label = nullptr;
    int m_zoom = 100;
    bool m_dragging = false;
    QPoint m_dragFrom;
};

} // namespace kivo
