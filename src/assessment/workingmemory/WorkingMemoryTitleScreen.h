#pragma once

#include "platform/ScreenBase.h"

namespace kivo::assessment {

// Working memory title card: the test's name between two yellow discs, and the way on to the
// demonstration and practice.
class WorkingMemoryTitleScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit WorkingMemoryTitleScreen(QWidget *parent = nullptr);

    void HotLabel2_Click();
};

} // namespace kivo::assessment
