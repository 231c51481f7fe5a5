#pragma once

#include "platform/ScreenBase.h"

// Title card of the non-verbal reasoning test: "Reasoning" and "Click here to start", which opens
// the test screen.
class ReasoningTitleScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit ReasoningTitleScreen(QWidget *parent = nullptr);

    void HotLabel2_Click();
};
