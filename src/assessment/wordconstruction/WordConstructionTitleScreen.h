#pragma once

#include "platform/ScreenBase.h"

// Title card of the word construction test: fixes the answer time per test item from the test mode,
// warns in red when that time is short, and starts the instructions and practice.
class WordConstructionTitleScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    static constexpr char kWarning[] = "Warning: You will have a time limit of only 6 seconds to do each test item.";

    explicit WordConstructionTitleScreen(QWidget *parent = nullptr);

    void HotLabel2_Click();
};
