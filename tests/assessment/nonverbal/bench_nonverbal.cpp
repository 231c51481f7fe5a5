// Item times of the non-verbal reasoning test with every core busy: at known delays after each item is shown, a
// picture and OK are clicked (a thread of its own times the delay; the clicks are made on the GUI thread, since
// Qt's pointer events may only be built where they are handled), and the time on the item clock when the screen
// takes the OK is compared with the moment of the click. Prints the mean and the standard deviation of that error before truncation to
// tenths. Usage (offscreen): bench_nonverbal [runs of the test] [busy threads, all cores by default]
#include "LoginFixture.h"

#include "assessment/nonverbal/NonVerbalTestScreen.h"
#include "assessment/nonverbal/PictureButton.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

NonVerbalTestScreen *screen()
{
    return qobject_cast<NonVerbalTestScreen *>(Navigation::current());
}

void postClick(QWidget *target)
{
    const QPointF at(5, 5);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, at, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// Notes the item clock when the OK's release reaches the button, just before the screen takes the answer.
class OkWatch : public QObject
{
public:
    qint64 takenAt = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && screen())
            takenAt = screen()->itemMilliseconds();
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3;
    AssessmentFixture f;
    AssessmentFixture::makeDatabase(f.database); // no right answers in this bank: every item is wrong
    addPerson(f.database, person(QStringLiteral("ADAZOE123ABC"), "adams", "Zoe", "05/03/85"));
    if (!f.start())
        return 1;
    assessmentState().CurrentStudent.StudentCode = QStringLiteral("ADAZOE123ABC");

    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    const unsigned busy = argc > 2 ? QString::fromLocal8Bit(argv[2]).toUInt() : std::thread::hardware_concurrency();
    for (unsigned i = 0; i < busy; ++i)
        load.emplace_back([&stop] {
            volatile unsigned long spin = 0;
            while (!stop.load(std::memory_order_relaxed))
                spin = spin + 1;
        });

    std::vector<double> errors;
    int leftOut = 0;
    for (int run = 0; run < runs; ++run) {
        Navigation::show(QStringLiteral("Form20"));
        AssessmentFixture::settle();
        AssessmentFixture::click("HotLabel2");
        screen()->Timer1_Timer();
        QTest::mouseClick(AssessmentFixture::screenChild<PictureButton>("Image3(5)"), Qt::LeftButton);
        QTest::mouseClick(AssessmentFixture::screenChild<PictureButton>("imgOKButton"), Qt::LeftButton);
        while (screen() && !screen()->inPractice()) {
            auto *ok = AssessmentFixture::screenChild<PictureButton>("imgOKButton");
            auto *picture = AssessmentFixture::screenChild<PictureButton>("Image3(0)");
            OkWatch watch;
            ok->installEventFilter(&watch);
            screen()->InterItemDelay_Timer();
            QElapsedTimer shown; // started within microseconds of the item clock
            shown.start();
            const int delay = 150 + int(errors.size() * 53 % 400); // ms
            std::atomic<qint64> clickedAtNs{-1}, postedAtNs{-1};
            std::thread clicker([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        postClick(picture);
                        clickedAtNs = shown.nsecsElapsed();
                        postClick(ok);
                        postedAtNs = shown.nsecsElapsed();
                    },
                    Qt::QueuedConnection);
            });
            while (watch.takenAt < 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            clicker.join();
            // A click whose own posting was held up by the load is not a known moment: left out.
            if (postedAtNs - clickedAtNs < 200000)
                errors.push_back(double(watch.takenAt) - double(clickedAtNs.load()) / 1e6);
            else
                ++leftOut;
            AssessmentFixture::settle();
            if (screen())
                ok->removeEventFilter(&watch);
        }
    }
    stop = true;
    for (std::thread &t : load)
        t.join();

    double mean = 0;
    for (double e : errors)
        mean += e;
    mean /= double(errors.size());
    double variance = 0;
    for (double e : errors)
        variance += (e - mean) * (e - mean);
    const double sd = std::sqrt(variance / double(errors.size() > 1 ? errors.size() - 1 : 1));
    QTextStream(stdout) << errors.size() << " answers (" << leftOut << " left out) with " << load.size() << " cores busy: error mean "
                        << QString::number(mean, 'f', 2) << " ms, standard deviation " << QString::number(sd, 'f', 2)
                        << " ms\n";
    return 0;
}
