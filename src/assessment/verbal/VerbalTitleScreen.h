#pragma once

#include "platform/ScreenBase.h"

// Title card of the verbal reasoning test: "Verbal Reasoning" and "Click here to start", which
// opens the practice while it is due and the test once the practice is passed.
class VerbalTitleScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    static constexpr char kFormName[] = "Form811";

    explicit VerbalTitleScreen(QWidget *parent = nullptr);

    void HotLabel2_Click();
};
