#pragma once

#include "platform/ScreenBase.h"

// Stands in for a working screen that is not built yet: its name, a short notice and a working
// "Menu" button (HotLabel1) back to the main menu.
class PlaceholderScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit PlaceholderScreen(const QString &formName, QWidget *parent = nullptr);

    // The caption of the main menu's button that opens the form.
    static QString titleFor(const QString &formName);
};
