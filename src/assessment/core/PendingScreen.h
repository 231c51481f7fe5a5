#pragma once

#include "platform/ScreenBase.h"

// Stands in for a screen of the assessment program that is not built yet: its name, a short
// notice and a working "Menu" button (HotLabel1) back to the module menu.
class PendingScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit PendingScreen(const QString &formName, QWidget *parent = nullptr);

    static QString titleFor(const QString &formName);
};
