#pragma once

#include "platform/ScreenBase.h"

// Stands in for a screen of the assessment program that is not built yet: its name, a short
// notice and a working "Menu" button (HotLabel1) back to the screen that opened it.
class PendingScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    PendingScreen(const QString &formName, const QString &backTo, QWidget *parent = nullptr);

    static QString titleFor(const QString &formName);
};
