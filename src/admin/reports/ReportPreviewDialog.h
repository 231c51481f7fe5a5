#pragma once

#include "admin/reports/IndividualReport.h"
#include "platform/report/ReportSurface.h"

#include <QDialog>
#include <QHash>

class HotLabel;
class QCheckBox;
class QLabel;

namespace kivo {
class ReportPreview;
}

// The individual report's print preview: the page at 40 % with its zoom commands, the four
// preference boxes that compose it again, "Print", "Copy" and the way back to the results page.
// A modal dialog over the results page.
class ReportPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewDialog(const IndividualReportInputs &inputs, QWidget *parent = nullptr);

    void Initialize();
    // Composes the whole page from the inputs and the boxes as they stand, shown at 40 %.
    void DrawPages();
    // 40 or 67, else 100; the marker moves beside the zoom in force.
    void DoZoom(int percent);

    const kivo::ReportSurface &page() const { return m_viewer; }
    kivo::ReportPreview *preview() const { return m_preview; }
    ReportPreferences preferences() const;
    QString hint() const;

    void HotLabel1_Click(); // Report Main Page
    void HotLabel2_Click(); // Print
    void HotLabel3_Click(); // Copy
    // Not on the screen: the page export and the hint of the preview's caption.
    void cmdExportPage_Click();
    void Label20_MouseMove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCheckBox *preferenceRow(QWidget *frame, const char *labelName, const char *boxName, const QString &caption,
                             int top, const QString &hint);
    void setHint(const QString &text);

    IndividualReportInputs m_inputs;
    kivo::ReportSurface m_viewer;
    kivo::ReportPreview *m_preview = nullptr;
    QCheckBox *m_check1 = nullptr, *m_check2 = nullptr, *m_check3 = nullptr, *m_check4 = nullptr;
    QLabel *m_markers[3] = {};
    QLabel *m_label1 = nullptr;
    QHash<QObject *, QString> m_labelHints;
};
