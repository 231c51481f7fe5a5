/*
 * Builds the print preview window and composes the report into m_viewer, the one surface that the
 * preview, printing and copying share. The constructor makes the controls, connects their clicks
 * and hover hints, and then runs Initialize before the first DrawPages. A click on a preference
 * box runs DrawPages again, which reads all four boxes afresh and goes back to 40% zoom. Hints
 * reach the line at the bottom by two ways: the commands' MouseIn signal and an event filter on
 * the preference labels.
 */
#include "admin/reports/ReportPreviewDialog.h"

#include "admin/core/AdminLook.h"
#include "admin/reports/PrintDialogLibrary.h"
#include "admin/reports/ViewProLibrary.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/BusyPointer.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QGroupBox>
#include <QPainter>
#include <QPolygonF>

namespace {

// The zoom marker: a small black arrow pointing at the zoom command in force.
QPixmap markerPicture()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    // The tip is at x 3 and the flat side at x 14, so the arrow points left, to the commands that
    // stand on that side of it.
    p.drawPolygon(QPolygonF({QPointF(14, 2), QPointF(14, 14), QPointF(3, 8)}));
    return pm;
}

// The size that the button helper gave is replaced by the stated width and height in twips;
// position, font size and picture stay as the helper set them.
HotLabel *command(QWidget *parent, const char *name, const QString &caption, int left, int top, int width,
                  int height, double points, const QString &picture)
{
    HotLabel *b = AdminLook::button(parent, name, caption, left, top, points, 100, picture);
    b->resize(kivo::twipsSize(width, height));
    return b;
}

} // namespace

// Keeps its own copy of the inputs, so a page composed again after a preference click uses the
// data the dialog was opened with. The window flags leave a title bar without a close button, so
// the way out on the screen is the "Report Main Page" command; Escape still rejects the dialog as
// in any QDialog.
ReportPreviewDialog::ReportPreviewDialog(const IndividualReportInputs &inputs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_inputs(inputs)
{
    setObjectName(QStringLiteral("Form91"));
    setWindowTitle(QStringLiteral("KIVO Vavu Report Print Preview"));
    kivo::keepOffTaskBar(this);
    setModal(true);
    setFixedSize(kivo::twipsSize(15270, 11130));

    auto *frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::Box);
    frame1->setGeometry(kivo::twipsRect(105, 30, 11805, 9825));
    m_preview = new kivo::ReportPreview(frame1);
    m_preview->setObjectName(QStringLiteral("ViewPro1"));
    m_preview->setGeometry(kivo::twipsRect(225, 330, 11340, 9255));
    // The preview gets the address of the member surface before anything is composed on it; the
    // page itself is drawn at the end of the constructor.
    m_preview->setPage(&m_viewer);

    const QString zoomPicture = QStringLiteral("Pictures/Buttons/32/zoom.png");
    HotLabel *zoom100 = command(this, "HotLabel4", QStringLiteral("Zoom 100%"), 12600, 360, 1800, 480, 9.75, zoomPicture);
    HotLabel *zoom67 = command(this, "HotLabel5", QStringLiteral("Zoom 67%"), 12600, 1080, 1680, 480, 9.75, zoomPicture);
    HotLabel *zoom40 = command(this, "HotLabel6", QStringLiteral("Zoom 40%"), 12600, 1800, 1680, 480, 9.75, zoomPicture);
    // Each marker is centred on its command, which is 480 twips high: (480 - 240) / 2 = 120 below
    // the command's top, so 360 gives 480. The order 100, 67, 40 is the one DoZoom uses to pick a
    // marker.
    const int markerTops[3] = {480, 1200, 1920};
    for (int i = 0; i < 3; ++i) {
        m_markers[i] = new QLabel(this);
        m_markers[i]->setObjectName(QStringLiteral("Image1_%1").arg(i));
        m_markers[i]->setGeometry(kivo::twipsRect(14760, markerTops[i], 240, 240));
        m_markers[i]->setAlignment(Qt::AlignCenter);
    }

    auto *frame2 = new QGroupBox(QStringLiteral("Preferences"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(kivo::twipsRect(12600, 4080, 1935, 1815));
    frame2->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 9));
    QPalette framePalette = frame2->palette();
    framePalette.setColor(QPalette::WindowText, kivo::oleColor(0x00FF0000));
    frame2->setPalette(framePalette);
    // The box numbers do not follow the order of the rows. preferences() relies on the pairing
    // made here, so a box given another caption must be changed there as well.
    m_check3 = preferenceRow(frame2, "Label8", "Check3", QStringLiteral("Guidance"), 360,
                             QStringLiteral("Add or remove the guidance notes whch may assist in interpretation."));
    m_check4 = preferenceRow(frame2, "Label9", "Check4", QStringLiteral("Comments"), 720,
                             QStringLiteral("Add or remove the optional comments box completed by the administrator "
                                            "via the Reports screen."));
    m_check1 = preferenceRow(frame2, "Label2", "Check1", QStringLiteral("Page border"), 1080,
                             QStringLiteral("By unchecking the 'Page border' option it is possible to reduce the time "
                                            "to print a report by over a third."));
    m_check2 = preferenceRow(frame2, "Label3", "Check2", QStringLiteral("Reasoning bar"), 1440,
                             QStringLiteral("Add or remove the Reasoning ability bar from the printout."));

    HotLabel *print = command(this, "HotLabel2", QStringLiteral("Print"), 12720, 7440, 1440, 720, 12,
                              QStringLiteral("Pictures/Buttons/32/print.png"));
    HotLabel *copy = command(this, "HotLabel3", QStringLiteral("Copy"), 12720, 8400, 1470, 720, 12,
                             QStringLiteral("Pictures/Buttons/32/copy.png"));
    HotLabel *back = command(this, "HotLabel1", QStringLiteral("Report Main Page"), 12000, 10080, 2910, 720, 12,
                             QStringLiteral("Pictures/Buttons/32/back.png"));

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(kivo::twipsRect(120, 10080, 11775, 690));
    m_label1->setFrameShape(QFrame::Box);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setWordWrap(true);
    m_label1->setAutoFillBackground(true);
    m_label1->setFont(kivo::windowsFont(QStringLiteral("Microsoft Sans Serif"), 9.75));
    QPalette hintPalette = m_label1->palette();
    hintPalette.setColor(QPalette::Window, kivo::oleColor(0x00C0FFFF));
    hintPalette.setColor(QPalette::WindowText, Qt::black);
    m_label1->setPalette(hintPalette);

    const struct
    {
        HotLabel *control;
        QString hint;
        void (ReportPreviewDialog::*click)();
    } commands[] = {
        {back, QStringLiteral("Return to the main reports page"), &ReportPreviewDialog::HotLabel1_Click},
        {print, QStringLiteral("Print out the report as one A4 sheet."), &ReportPreviewDialog::HotLabel2_Click},
        {copy, QStringLiteral("Copy the report to the clipboard as a picture (PNG, SVG and PDF)."),
         &ReportPreviewDialog::HotLabel3_Click},
    };
    for (const auto &c : commands) {
        connect(c.control, &HotLabel::Click, this, c.click);
        // The hint is copied into the lambda because the table is a local that is gone when the
        // constructor returns.
        connect(c.control, &HotLabel::MouseIn, this, [this, hint = c.hint] { setHint(hint); });
    }
    const struct
    {
        HotLabel *control;
        int percent;
        QString hint;
    } zooms[] = {
        {zoom100, 100,
         QStringLiteral("Show the report at full size. You can use the mouse drag the report around within the Preview "
                        "window.")},
        {zoom67, 67, QStringLiteral("Reduce the report to two thirds of full size.")},
        {zoom40, 40, QStringLiteral("Reduce the report to 40% of full size to view the whole page.")},
    };
    for (const auto &z : zooms) {
        connect(z.control, &HotLabel::Click, this, [this, percent = z.percent] { DoZoom(percent); });
        connect(z.control, &HotLabel::MouseIn, this, [this, hint = z.hint] { setHint(hint); });
    }
    // clicked comes from the user alone, unlike toggled, so a setChecked() in code does not
    // compose the page again.
    for (QCheckBox *box : {m_check1, m_check2, m_check3, m_check4})
        connect(box, &QCheckBox::clicked, this, &ReportPreviewDialog::DrawPages);

    const kivo::BusyPointer busy; // while the page is composed
    Center_Form(this);
    Initialize();
    DrawPages();
}

// Makes one label with its box beside it. The box starts ticked, so the first page shows all the
// optional parts. The hint belongs to the label alone: the box gets no event filter and shows
// none.
QCheckBox *ReportPreviewDialog::preferenceRow(QWidget *frame, const char *labelName, const char *boxName,
                                              const QString &caption, int top, const QString &hint)
{
    QLabel *label = AdminLook::label(frame, labelName, caption, 120, top, 1400, 255);
    AdminLook::style(label, QStringLiteral("Verdana"), 8.25, 0x00000000);
    // Without tracking, a label gets move events only while a mouse button is held down.
    label->setMouseTracking(true);
    label->installEventFilter(this);
    m_labelHints.insert(label, hint);

    auto *box = new QCheckBox(frame);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setAccessibleName(caption);
    box->setChecked(true);
    box->setGeometry(kivo::twipsRect(1560, top - 30, 300, 300));
    return box;
}

// Shows the hint of a preference label when the pointer enters it or moves over it. A watched
// object that is not in m_labelHints changes nothing, and nothing clears the line on leaving, so
// the last hint stays until another replaces it. The event goes on to the base class in either
// case.
bool ReportPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        const auto it = m_labelHints.constFind(watched);
        if (it != m_labelHints.constEnd())
            setHint(*it);
    }
    return QDialog::eventFilter(watched, event);
}

void ReportPreviewDialog::setHint(const QString &text)
{
    m_label1->setText(text);
}

QString ReportPreviewDialog::hint() const
{
    return m_label1->text();
}

// Turns the numbered boxes into the report's named options, with the pairing that the constructor
// set up.
ReportPreferences ReportPreviewDialog::preferences() const
{
    ReportPreferences p;
    p.guidance = m_check3->isChecked();
    p.comments = m_check4->isChecked();
    p.pageBorder = m_check1->isChecked();
    p.reasoningBar = m_check2->isChecked();
    return p;
}

// Prepares the surface with default preferences; the state of the boxes first counts in DrawPages.
void ReportPreviewDialog::Initialize()
{
    const ReportPreferences prefs;
    IndividualReport(m_viewer, m_inputs, prefs).Initialize();
}

// Makes a new IndividualReport over the same surface each time, so nothing is carried from one run
// to the next but m_viewer and the inputs. A zoom that the user had chosen is given up here.
void ReportPreviewDialog::DrawPages()
{
    const ReportPreferences prefs = preferences();
    IndividualReport(m_viewer, m_inputs, prefs).DrawPages();
    DoZoom(40);
}

// Accepts any number but applies one of three: 67 zooms to 67 and marks index 1, while 50 falls
// back to 100 and marks index 0. The other two markers are cleared, so one arrow shows at a time.
void ReportPreviewDialog::DoZoom(int percent)
{
    const int zoom = percent == 40 || percent == 67 ? percent : 100;
    m_preview->setZoom(zoom);
    const int marked = zoom == 40 ? 2 : zoom == 67 ? 1 : 0;
    // Painted on the first call and then reused. A QPixmap needs the running application, so it
    // cannot be a global.
    static const QPixmap marker = markerPicture();
    for (int i = 0; i < 3; ++i) {
        if (i == marked)
            m_markers[i]->setPixmap(marker);
        else
            m_markers[i]->clear();
    }
}

void ReportPreviewDialog::HotLabel1_Click()
{
    accept();
}

// Cancelling the printer dialog ends here without a message. On confirmation the choice is already
// in the shared printer, which is why reportPrinter() is passed on and no result is fetched from
// the dialog.
void ReportPreviewDialog::HotLabel2_Click()
{
    if (!Show_Print_Dialog(this, -1))
        return;
    QString error;
    if (!kivo::printReport(m_viewer, reportPrinter(), &error))
        kivo::Prompt::message(QStringLiteral("The report could not be printed. ") + error, kivo::PromptButtons::Ok,
                              kivo::PromptIcon::Warning);
}

void ReportPreviewDialog::HotLabel3_Click()
{
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(kivo::reportMimeData(m_viewer));
}

void ReportPreviewDialog::cmdExportPage_Click()
{
    Export_Page(this, &m_viewer);
}

void ReportPreviewDialog::Label20_MouseMove()
{
    setHint(QStringLiteral("You can enlarge or shrink the view in the Print Preview window which shows what the "
                           "printout will look like when it has been printed."));
}
