#include "shell/WaitScreen.h"

#include "platform/BackingStoreWarmUp.h"
#include "platform/CenterObject.h"
#include "platform/Twips.h"
#include "shell/ShellLook.h"
#include "shell/ShellRoad.h"
#include "shell/ShellState.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include <dlfcn.h>

WaitScreen::WaitScreen(QWidget *parent) : QWidget(parent)
{
    shelllook::makeBlackScreen(this, QStringLiteral("frmMain"), QStringLiteral("Main Form"));
    resize(kivo::twipsSize(8370, 6030));
    // The text comes after the first paint: showing the program's first text loads the fonts, and the
    // black screen should not wait for that. Until then the label is empty, and hidden, so that the
    // window is mapped before the font work starts rather than after it.
    lblDialogue = shelllook::label(this, QStringLiteral("lblDialogue"), QString(), 0, 0, 5175, 375,
                                   QStringLiteral("Verdana"), 15.75, 0x0000FFFF, Qt::AlignCenter, true);
    lblDialogue->hide();
    tmrDelay = new QTimer(this);
    tmrDelay->setObjectName(QStringLiteral("tmrDelay"));
    tmrDelay->setInterval(1000);
    connect(tmrDelay, &QTimer::timeout, this, &WaitScreen::tmrDelay_Timer);
    tmrDelay->start();
}

WaitScreen::~WaitScreen() = default;

void WaitScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    kivo::warmUpBackingStore(this); // the whole screen's memory, while the window is being shown
}

void WaitScreen::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    QTimer::singleShot(0, lblDialogue, [label = lblDialogue] {
        label->setText(QStringLiteral("Please wait..."));
        label->show();
    });
}

void WaitScreen::Form_Load()
{
    // The screen's size and place, as the road's ExpandObject gives them (it is not loaded yet).
    kivo::expandToScreen(this);
    kivo::centerObject(this);
    kivo::centerObject(lblDialogue);
}

void WaitScreen::tmrDelay_Timer()
{
    tmrDelay->stop();
    Main();
}

namespace {
WaitScreen::Road &road()
{
    static WaitScreen::Road r = nullptr;
    return r;
}

// The road from its module, next to the program (the module's libraries load with it).
WaitScreen::Road openRoadModule()
{
    void *module = dlopen(kShellRoadModule, RTLD_NOW | RTLD_LOCAL);
    void *entry = module ? dlsym(module, kShellRoadEntry) : nullptr;
    if (!entry) {
        qCritical("%s cannot start: %s", kProgramName, dlerror());
        QCoreApplication::exit(1);
        return nullptr;
    }
    return reinterpret_cast<WaitScreen::Road>(entry);
}
} // namespace

void WaitScreen::setRoad(Road r)
{
    road() = r;
}

void WaitScreen::Main()
{
    if (!road())
        road() = openRoadModule();
    if (!road() || !road()())
        return; // the program is ending already
    close();
    emit finished();
}
