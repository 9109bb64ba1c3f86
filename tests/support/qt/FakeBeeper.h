#pragma once
// Counts beeps instead of sounding them.

#include "shell/qt/QtHost.h"

class FakeBeeper final : public Beeper {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};
