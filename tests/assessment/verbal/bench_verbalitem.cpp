// Shows verbal items on the item panel (two pictures fetched, six words and sounds placed) and
// prints the time each took; a benchmark, not a test.
#include "VerbalFixture.h"

#include <QElapsedTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    VerbalFixture f;
    f.toTestsMenu();
    f.openVerbalTest();
    VerbalItemPanel panel;
    panel.show();
    QElapsedTimer t;
    qint64 worst = 0;
    t.start();
    for (int n = 3; n <= 102; ++n) {
        QElapsedTimer one;
        one.start();
        Make_Word_Order();
        panel.Reset_Word_Buttons();
        panel.Show_Item_Pictures(n);
        panel.Set_Word_Sounds(n);
        panel.Show_Item_Words(n);
        QCoreApplication::processEvents();
        worst = std::max(worst, one.nsecsElapsed());
    }
    std::printf("100 items shown: %.1f ms each on average, %.1f ms at worst\n", double(t.elapsed()) / 100.0,
                double(worst) / 1e6);
    return 0;
}
