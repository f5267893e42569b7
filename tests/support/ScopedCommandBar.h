#pragma once
// The program's shared command bar (with its status line and record-move gate) for the
// guard's lifetime; the one before comes back afterwards. Header only: it needs the
// controls, which the window tests link.

#include <QPointer>

#include "controls/VoComndBar.h"

namespace dd::test {

class ScopedCommandBar {
  public:
    explicit ScopedCommandBar(controls::VoComndBar* bar) : previous_(controls::CommandBar()) {
        controls::SetCommandBar(bar);
    }
    ~ScopedCommandBar() { controls::SetCommandBar(previous_.data()); }
    ScopedCommandBar(const ScopedCommandBar&) = delete;
    ScopedCommandBar& operator=(const ScopedCommandBar&) = delete;

  private:
    QPointer<controls::VoComndBar> previous_;
};

}  // namespace dd::test
