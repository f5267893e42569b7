#pragma once
// Guards for what a test changes in the program's module state: each puts the state back
// when it goes out of scope, so a test that fails half-way leaves nothing changed for the
// next one (the clock included). The command bar's guard is in support/ScopedCommandBar.h
// (it needs the controls).

#include <QLocale>

#include "core/MGlavni.h"
#include "core/Paths.h"
#include "platform/db/Collation.h"
#include "platform/sys/Clock.h"

namespace dd::test {

// The message interface's handler (not owned) for the guard's lifetime.
class ScopedMessageHandler {
  public:
    explicit ScopedMessageHandler(core::MessageHandler* handler)
        : previous_(core::setMessageHandler(handler)) {}
    ~ScopedMessageHandler() { core::setMessageHandler(previous_); }
    ScopedMessageHandler(const ScopedMessageHandler&) = delete;
    ScopedMessageHandler& operator=(const ScopedMessageHandler&) = delete;

  private:
    core::MessageHandler* previous_;
};

// The order of the display lists (SQL's LOCALE collation and the program's own sorts) pinned
// to a locale for the guard's lifetime; the default locale's order afterwards.
class ScopedCollation {
  public:
    explicit ScopedCollation(const QLocale& locale) { db::setCollationLocale(locale); }
    ~ScopedCollation() { db::setCollationLocale(QLocale()); }
    ScopedCollation(const ScopedCollation&) = delete;
    ScopedCollation& operator=(const ScopedCollation&) = delete;
};

// The default locale (weekday names, decimal separator) for the guard's lifetime.
class ScopedLocale {
  public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(previous_); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

  private:
    QLocale previous_;
};

// The program's paths as they are when the guard is made, put back when it goes. In between
// the program's style sheet and pictures (pl.css, pl.gif, dots.gif) can be taken from a
// folder of the test's, or the style sheet alone from a file.
class ScopedProgramPaths {
  public:
    ScopedProgramPaths() = default;
    explicit ScopedProgramPaths(const QString& companionsFolder) { useCompanions(companionsFolder); }
    ~ScopedProgramPaths() { core::SetPaths(saved_); }
    ScopedProgramPaths(const ScopedProgramPaths&) = delete;
    ScopedProgramPaths& operator=(const ScopedProgramPaths&) = delete;

    void useCompanions(const QString& folder) {
        core::ProgramPaths paths = core::Paths();
        paths.logoPath = folder + "/pl.gif";
        paths.styleSheetPath = folder + "/pl.css";
        paths.dotsImagePath = folder + "/dots.gif";
        core::SetPaths(paths);
    }
    void useStyleSheet(const QString& path) {
        core::ProgramPaths paths = core::Paths();
        paths.styleSheetPath = path;
        core::SetPaths(paths);
    }

  private:
    core::ProgramPaths saved_ = core::Paths();
};

// "Today" fixed at a day (nine in the morning) for the guard's lifetime; the system clock
// afterwards.
class ScopedClock {
  public:
    explicit ScopedClock(const QDate& today) { sys::setFixedNow(QDateTime(today, QTime(9, 0))); }
    ~ScopedClock() { sys::setFixedNow(QDateTime()); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace dd::test
